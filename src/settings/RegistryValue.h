#pragma once

#include <QByteArray>
#include <QString>

// Value types.
constexpr quint32 REG_NONE = 0;
constexpr quint32 REG_SZ = 1;
constexpr quint32 REG_EXPAND_SZ = 2;
constexpr quint32 REG_BINARY = 3;
constexpr quint32 REG_DWORD = 4;
constexpr quint32 REG_MULTI_SZ = 7;

// One named value of a registry key.
struct RegistryValue {
    QString name; // empty for the key's default value
    quint32 type = REG_NONE;
    QByteArray data; // as the byte-string calls see it: text is UTF-8 with its NUL
};

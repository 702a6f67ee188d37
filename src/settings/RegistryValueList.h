#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

struct RegistryValue;

// The values of one key in the order they were first set, found by name
// without regard to case. Setting, finding and removing take constant time,
// so a key with many values loads in linear time.
class RegistryValueList {
public:
    const RegistryValue* Find(const QString& name) const;
    // Replaces the type and data of a value of that name, keeping its place and spelling, or appends it.
    void Set(const RegistryValue& value);
    void Remove(const QString& name);
    void Clear();
    bool IsEmpty() const { return m_positions.isEmpty(); }
    QList<RegistryValue> List() const;

private:
    void Compact();

    QList<std::optional<RegistryValue>> m_values; // a removed value leaves an empty place
    QHash<QString, qsizetype> m_positions;        // by case-folded name
};

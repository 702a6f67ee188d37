// Feeds arbitrary bytes to the private profile as its file. Every key line
// in a section must be found again by its section and key; a write must read back as
// written, leave every other key's value as it was, and a second write of the
// same value must not change a byte.
#include "settings/CPrivateProfile.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tessaline-sizer.ini"));
    QFile file(path);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    CPrivateProfile profile(path);
    const std::optional<QList<CPrivateProfile::Line>> lines = profile.Lines();
    if (!lines)
        __builtin_trap();
    QList<std::pair<CPrivateProfile::Line, QString>> keys;
    bool inSection = false; // keys before the first section header belong to none and are not read
    for (const CPrivateProfile::Line& line : *lines) {
        inSection = inSection || line.kind == CPrivateProfile::Line::Kind::Section;
        if (line.kind != CPrivateProfile::Line::Kind::Key || !inSection)
            continue;
        if (!profile.HasKey(line.section, line.key))
            __builtin_trap();
        keys.append({line, profile.GetString(line.section, line.key)});
    }

    const QString section = QStringLiteral("Fuzz Section");
    const QString key = QStringLiteral("Fuzz Key");
    if (!profile.WriteString(section, key, QStringLiteral(" a value ")))
        __builtin_trap();
    if (profile.GetString(section, key) != QStringLiteral(" a value "))
        __builtin_trap();
    for (const auto& [line, value] : std::as_const(keys)) {
        const bool written =
            line.section.compare(section, Qt::CaseInsensitive) == 0 && line.key.compare(key, Qt::CaseInsensitive) == 0;
        if (!written && profile.GetString(line.section, line.key) != value)
            __builtin_trap();
    }
    const QByteArray once = Contents(path);
    if (!profile.WriteString(section, key, QStringLiteral(" a value ")) || Contents(path) != once)
        __builtin_trap();
    return 0;
}

#include "settings/CPrivateProfile.h"

#include <SimpleIni.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <vector>
#include <string>
#include <utility>

namespace {

bool Load(const QString& path, CSimpleIniA& ini)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    return ini.LoadData(bytes.constData(), size_t(bytes.size())) >= 0;
}

}

CPrivateProfile::CPrivateProfile(QString path)
    : m_path(std::move(path))
{
}

QString CPrivateProfile::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/tessaline-sizer/tessaline-sizer.ini");
}

QString CPrivateProfile::GetString(const QString& section, const QString& key, const QString& defaultValue) const
{
    CSimpleIniA ini;
    if (!Load(m_path, ini))
        return defaultValue;
    const char* value = ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    return value ? QString::fromUtf8(value) : defaultValue;
}

bool CPrivateProfile::WriteString(const QString& section, const QString& key, const QString& value)
{
    CSimpleIniA ini;
    ini.SetSpaces(false); // "Key=value", as other INI readers expect
    // A profile that exists but cannot be read is left alone rather than replaced by one key.
    if (!Load(m_path, ini) && QFileInfo::exists(m_path))
        return false;
    if (ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(), value.toUtf8().constData()) < 0)
        return false;
    std::string text;
    if (ini.Save(text) < 0)
        return false;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Written to a temporary file and renamed, so a crash never leaves half a profile.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.data(), qint64(text.size()));
    return file.commit();
}

std::optional<QList<CPrivateProfile::Entry>> CPrivateProfile::Entries() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    CSimpleIniA ini;
    ini.SetMultiKey(true);
    if (ini.LoadData(bytes.constData(), size_t(bytes.size())) < 0)
        return std::nullopt;

    // The values as the profile reads them, in load order, which is file order.
    struct Loaded {
        int order;
        QString key;
        QString value;
    };
    std::vector<Loaded> loaded;
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    for (const CSimpleIniA::Entry& section : sections) {
        CSimpleIniA::TNamesDepend keys;
        ini.GetAllKeys(section.pItem, keys);
        // One name per key: GetAllValues gives all of its lines.
        keys.unique([](const CSimpleIniA::Entry& a, const CSimpleIniA::Entry& b) {
            return !CSimpleIniA::Entry::KeyOrder()(a, b) && !CSimpleIniA::Entry::KeyOrder()(b, a);
        });
        for (const CSimpleIniA::Entry& key : keys) {
            CSimpleIniA::TNamesDepend values;
            ini.GetAllValues(section.pItem, key.pItem, values);
            for (const CSimpleIniA::Entry& value : values)
                loaded.push_back({value.nOrder, QString::fromUtf8(key.pItem), QString::fromUtf8(value.pItem)});
        }
    }
    std::sort(loaded.begin(), loaded.end(), [](const Loaded& a, const Loaded& b) { return a.order < b.order; });

    QList<Entry> entries;
    QString section;
    size_t next = 0;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString text = QString::fromUtf8(lines.at(i)).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#')))
            continue;
        Entry entry;
        entry.line = int(i + 1);
        if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'))) {
            section = text.mid(1, text.size() - 2).trimmed();
            entry.kind = Entry::Kind::Section;
            entry.section = section;
            entries.append(entry);
            continue;
        }
        entry.section = section;
        const qsizetype equals = text.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            entry.kind = Entry::Kind::Stray;
            entry.key = text;
            entries.append(entry);
            continue;
        }
        entry.key = text.left(equals).trimmed();
        entry.value = text.mid(equals + 1).trimmed();
        if (next < loaded.size() && loaded[next].key.compare(entry.key, Qt::CaseInsensitive) == 0)
            entry.value = loaded[next++].value;
        entries.append(entry);
    }
    return entries;
}

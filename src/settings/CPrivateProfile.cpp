#include "settings/CPrivateProfile.h"

#include <SimpleIni.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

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

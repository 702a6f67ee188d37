#include "configurator/BuildConfiguratorUrl.h"

#include "platform/NumberFormat.h"
#include "settings/SizerProfile.h"

#include <QUrl>

namespace {

// A value from the data or the settings, so that no character of it can end its key or the query:
// everything but letters, digits, "-", ".", "_" and "~" goes as its UTF-8 bytes in upper-case hex.
QString Encoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

}

QString BuildConfiguratorUrl(CSolution solution)
{
    const QString base = SizerProfile::Open().GetString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey);
    const QString storage = FormatDouble("%.2f", solution.m_dStorageGB);
    const QString placement =
        solution.m_nDiskPlacement == 1 ? QStringLiteral("DiskInternal") : QStringLiteral("DiskExternal");

    // The "+" of the RAID level stands for a blank in query-string encoding.
    return base + QStringLiteral("u=") + QString::number(solution.m_nNumServers)
        + QStringLiteral("&SystemURL=&System=") + Encoded(solution.m_strSystem)
        + QStringLiteral("&NumCPUs=") + QString::number(solution.m_nNumCPUs)
        + QStringLiteral("&MemoryMB=") + QString::number(solution.m_nMemoryMB)
        + QStringLiteral("&FormFactor=") + Encoded(solution.m_strFormFactor)
        + QStringLiteral("&MonitorSize=Existing&DiskGB=") + storage
        + QStringLiteral("&DriveSize=") + Encoded(solution.m_strDriveSize)
        + QStringLiteral("&DiskPlacement=") + placement
        + QStringLiteral("&DiskController=") + Encoded(solution.m_strDiskController)
        + QStringLiteral("&RaidLevel=RAID+") + QString::number(solution.m_nRaidLevel)
        + QStringLiteral("&Network1=3433&Network2=0&Network3=0&Network4=0&Network5=0&TapeTechnology=")
        + Encoded(solution.m_strTapeTechnology)
        + QStringLiteral("&NumTape=") + QString::number(solution.m_nNumTape)
        + QStringLiteral("&Redundancy=ON&Vantix=ON&UPS=ON&submit=Configure");
}

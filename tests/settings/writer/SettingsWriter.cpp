// Writes the settings files over and over, for scripts/reliability to kill at
// random moments: "vendor" alternates two vendor records, "registry" two proxy
// settings; "vendor-once NAME" writes one record and exits 1 when the write fails.
#include "session/CSizerApp.h"
#include "settings/CRegistry.h"
#include "settings/CRegistryException.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace {

// Each record's five values are the same text, so a mix of two records is easy to see.
bool WriteVendor(const QString& value)
{
    return theApp.WriteVendorSettings(value, value, value, value, value);
}

void WriteProxy(const QByteArray& server)
{
    CRegistry registry;
    quint32 disposition = 0;
    registry.Create(&disposition, HKEY_CURRENT_USER,
                    QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"), 0,
                    KEY_ALL_ACCESS, nullptr);
    registry.SetValue(QStringLiteral("ProxyServer"), server.constData(), quint32(server.size() + 1), REG_SZ);
}

}

int main(int argc, char* argv[])
{
    const QByteArray mode = argc > 1 ? argv[1] : "";
    if (mode == "vendor-once" && argc > 2)
        return WriteVendor(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
    if (mode == "vendor") {
        for (unsigned i = 0;; ++i)
            WriteVendor(i % 2 ? QStringLiteral("second record") : QStringLiteral("first record"));
    }
    if (mode == "registry") {
        try {
            for (unsigned i = 0;; ++i)
                WriteProxy(i % 2 ? "10.0.0.2:8080" : "10.0.0.1:3128");
        } catch (const CRegistryException& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    std::fprintf(stderr, "usage: settings_writer vendor | registry | vendor-once NAME\n");
    return 2;
}

#include "configurator/UserProxy.h"

#include "settings/CRegistry.h"
#include "settings/CRegistryException.h"

#include <array>

namespace {

const QString InternetSettingsKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");

// Reads a text value into a buffer of the given capacity; a longer value fails with ERROR_MORE_DATA.
QString QueryText(CRegistry& registry, const QString& name, quint32 capacity)
{
    QByteArray buffer(qsizetype(capacity), '\0');
    quint32 size = capacity;
    registry.QueryValue(buffer.data(), &size, nullptr, name);
    return QString::fromUtf8(buffer.constData(), qsizetype(qstrnlen(buffer.constData(), size_t(size))));
}

}

UserProxy::Settings UserProxy::ReadSettings(const std::shared_ptr<RegistrySnapshot>& snapshot)
{
    using State = Settings::State;
    Settings settings;
    CRegistry registry(snapshot);
    try {
        registry.Open(HKEY_CURRENT_USER, InternetSettingsKey, 0, KEY_ALL_ACCESS);
        std::array<char, 4> enable{};
        quint32 size = quint32(enable.size());
        registry.QueryValue(enable.data(), &size, nullptr, QStringLiteral("ProxyEnable"));
        if (enable == std::array<char, 4>{})
            return settings;
    } catch (const CRegistryException& e) {
        // No settings of the user's own is no proxy of the user's own; a store that cannot be read may hold one.
        settings.state = e.m_lErrorCode == ERROR_FILE_NOT_FOUND ? State::Off : State::Unusable;
        return settings;
    }
    settings.state = State::Unusable;
    try {
        settings.server = QueryText(registry, QStringLiteral("ProxyServer"), 1024);
        try {
            settings.override = QueryText(registry, QStringLiteral("ProxyOverride"), 8192);
        } catch (const CRegistryException& e) {
            // Settings written by hand often have no bypass list: that is an empty one.
            if (e.m_lErrorCode != ERROR_FILE_NOT_FOUND)
                throw;
        }
    } catch (const CRegistryException&) {
        return settings;
    }
    settings.state = State::On;
    return settings;
}

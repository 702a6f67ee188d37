#include "configurator/UserProxy.h"

#include "configurator/ProxyBypassList.h"
#include "settings/CRegistry.h"
#include "settings/CRegistryException.h"

#include <QNetworkProxyFactory>
#include <QUrl>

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

std::optional<QNetworkProxy> HttpProxy(QString address)
{
    address = address.trimmed();
    if (address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        address.remove(0, 7);
    const QUrl parsed(QStringLiteral("http://") + address, QUrl::StrictMode);
    const bool noPath = parsed.path().isEmpty() || parsed.path() == QLatin1String("/");
    if (!parsed.isValid() || parsed.host().isEmpty() || !noPath || parsed.hasQuery())
        return std::nullopt;
    return QNetworkProxy(QNetworkProxy::HttpProxy, parsed.host(), quint16(parsed.port(80)));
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

std::optional<QNetworkProxy> UserProxy::ProxyFor(const Settings& settings, const QUrl& url)
{
    if (settings.state == Settings::State::Unusable)
        return std::nullopt;
    if (settings.state == Settings::State::Off) {
        const QList<QNetworkProxy> system = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
        return system.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : system.first();
    }
    if (ProxyBypassList(settings.override).Bypasses(url))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    if (!settings.server.contains(QLatin1Char('=')))
        return HttpProxy(settings.server);
    for (const QString& entry : settings.server.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return std::nullopt;
        if (entry.left(equals).trimmed().compare(url.scheme(), Qt::CaseInsensitive) == 0)
            return HttpProxy(entry.mid(equals + 1));
    }
    // A list without an entry for the scheme sends that scheme directly.
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

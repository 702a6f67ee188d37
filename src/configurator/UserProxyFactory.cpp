/*
 * Answers Qt's proxy queries from the user's registry settings, falling back to the system's. For
 * each query queryProxy calls ReadSettings, and only when that reports an enabled proxy does
 * ProxyFor apply the bypass list and the server text. No state is kept between queries.
 */
#include "configurator/UserProxyFactory.h"

#include "configurator/ProxyBypassList.h"
#include "settings/CRegistry.h"
#include "settings/CRegistryException.h"

#include <QUrl>

#include <array>

namespace {

const QString InternetSettingsKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");

// Reads a text value into a buffer of the given capacity; a longer value fails with ERROR_MORE_DATA.
QString QueryText(CRegistry& registry, const QString& name, quint32 capacity)
{
    QByteArray buffer(qsizetype(capacity), '\0');
    // Passed in as the capacity and used afterwards as the upper bound of the text's length.
    quint32 size = capacity;
    registry.QueryValue(buffer.data(), &size, nullptr, name);
    // Stops at the first null byte or at size, whichever comes first, so a terminator stored with
    // the value does not end up in the string.
    return QString::fromUtf8(buffer.constData(), qsizetype(qstrnlen(buffer.constData(), size_t(size))));
}

QNetworkProxy HttpProxy(QString address)
{
    address = address.trimmed();
    if (address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        address.remove(0, 7);
    const QUrl parsed(QStringLiteral("http://") + address, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::HttpProxy, parsed.host(), quint16(parsed.port(80)));
}

}

// Returns true only when a proxy is switched on and its values were read. After false the settings
// may be partly filled, for example when the bypass list fails after the server was read, so
// callers must go by the return value.
bool UserProxyFactory::ReadSettings(Settings& settings)
{
    try {
        CRegistry registry;
        registry.Open(HKEY_CURRENT_USER, InternetSettingsKey, 0, KEY_ALL_ACCESS);
        // The flag is read as four raw bytes and compared with all zeros, which gives the same
        // answer in any byte order.
        std::array<char, 4> enable{};
        quint32 size = quint32(enable.size());
        registry.QueryValue(enable.data(), &size, nullptr, QStringLiteral("ProxyEnable"));
        if (enable == std::array<char, 4>{})
            return false;
        settings.server = QueryText(registry, QStringLiteral("ProxyServer"), 1024);
        // The inner try lets a missing list pass as empty; other errors are thrown on to the outer
        // handler, which returns false.
        try {
            settings.override = QueryText(registry, QStringLiteral("ProxyOverride"), 8192);
        } catch (const CRegistryException& e) {
            // Settings written by hand often have no bypass list: that is an empty one.
            if (e.m_lErrorCode != ERROR_FILE_NOT_FOUND)
                throw;
        }
        return true;
    } catch (const CRegistryException&) {
        return false; // missing or unreadable settings mean no proxy of the user's own
    }
}

QNetworkProxy UserProxyFactory::ProxyFor(const Settings& settings, const QUrl& url)
{
    // The bypass list comes first, so a listed host connects directly whatever the server text
    // says.
    if (ProxyBypassList(settings.override).Bypasses(url))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    if (!settings.server.contains(QLatin1Char('=')))
        return HttpProxy(settings.server);
    for (const QString& entry : settings.server.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // The name before "=" is compared with the URL's scheme: for https, "http=a:80;https=b:81"
        // yields b with port 81. Entries without a name are passed over, and a scheme that is not
        // listed gets NoProxy.
        if (equals > 0 && entry.left(equals).trimmed().compare(url.scheme(), Qt::CaseInsensitive) == 0)
            return HttpProxy(entry.mid(equals + 1));
    }
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

QList<QNetworkProxy> UserProxyFactory::queryProxy(const QNetworkProxyQuery& query)
{
    Settings settings;
    // The user's settings are final once enabled: a bypassed URL returns a list holding just
    // NoProxy, and the system's settings are not asked.
    if (ReadSettings(settings))
        return {ProxyFor(settings, query.url())};
    return systemProxyForQuery(query);
}

/*
 * Turns the stored proxy settings into the proxy for one URL. An empty result means that a proxy
 * is wanted but cannot be used, which callers must keep apart from NoProxy, a direct connection.
 * The state is judged first, then the bypass list, and only then the server text.
 */
#include "configurator/RequestProxy.h"

#include "configurator/ProxyBypassList.h"

#include <QNetworkProxyFactory>

namespace {

std::optional<QNetworkProxy> HttpProxy(QString address)
{
    address = address.trimmed();
    if (address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        address.remove(0, 7);
    // The scheme is put back in front so that QUrl can split host and port.
    const QUrl parsed(QStringLiteral("http://") + address, QUrl::StrictMode);
    const bool noPath = parsed.path().isEmpty() || parsed.path() == QLatin1String("/");
    if (!parsed.isValid() || parsed.host().isEmpty() || !noPath || parsed.hasQuery())
        return std::nullopt;
    return QNetworkProxy(QNetworkProxy::HttpProxy, parsed.host(), quint16(parsed.port(80)));
}

}

std::optional<QNetworkProxy> RequestProxy::For(const UserProxy::Settings& settings, const QUrl& url)
{
    if (settings.state == UserProxy::Settings::State::Unusable)
        return std::nullopt;
    if (settings.state == UserProxy::Settings::State::Off) {
        const QList<QNetworkProxy> system = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
        // Only the system's first choice is used; further proxies in its list are not tried.
        return system.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : system.first();
    }
    // Asked before the server text is read, so a bypassed URL connects directly even if that text
    // is unusable.
    if (ProxyBypassList(settings.override).Bypasses(url))
        return QNetworkProxy(QNetworkProxy::NoProxy);
    if (!settings.server.contains(QLatin1Char('=')))
        return HttpProxy(settings.server);
    for (const QString& entry : settings.server.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // An entry without a scheme name makes the list unusable, but only if it stands before the
        // matching one. For https, "http=a:80;https=b:81" passes over the first entry and yields b
        // with port 81.
        if (equals <= 0)
            return std::nullopt;
        if (entry.left(equals).trimmed().compare(url.scheme(), Qt::CaseInsensitive) == 0)
            return HttpProxy(entry.mid(equals + 1));
    }
    // A list without an entry for the scheme sends that scheme directly.
    return QNetworkProxy(QNetworkProxy::NoProxy);
}

/*
 * Turns the user's proxy settings and a target URL into the route of one request. The state is
 * judged first, then the bypass list, then the server text, and a proxy address that cannot be
 * read yields Unusable rather than a direct connection.
 */
#include "configurator/RequestProxy.h"

#include "configurator/ProxyBypassList.h"

namespace {

RequestProxy HttpProxy(QString address)
{
    address = address.trimmed();
    if (address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        address.remove(0, 7);
    const QUrl parsed(QStringLiteral("http://") + address, QUrl::StrictMode);
    const bool noPath = parsed.path().isEmpty() || parsed.path() == QLatin1String("/");
    if (!parsed.isValid() || parsed.host().isEmpty() || !noPath || parsed.hasQuery())
        return {RequestProxy::Route::Unusable, {}};
    QUrl proxy;
    proxy.setScheme(QStringLiteral("http"));
    proxy.setHost(parsed.host());
    // The port is written out even when none was given, as curl would otherwise assume 1080 for a
    // proxy: "cache" gets port 80.
    proxy.setPort(parsed.port(80));
    return {RequestProxy::Route::Proxy, proxy.toEncoded()};
}

}

RequestProxy RequestProxy::For(const UserProxy::Settings& settings, const QUrl& url)
{
    if (settings.state == UserProxy::Settings::State::Unusable)
        return {Route::Unusable, {}};
    if (settings.state == UserProxy::Settings::State::Off)
        return {Route::System, {}};
    if (ProxyBypassList(settings.override).Bypasses(url))
        return {Route::Direct, {}};
    if (!settings.server.contains(QLatin1Char('=')))
        return HttpProxy(settings.server);
    // Entries count in order up to the first match: "http=a:1;b" serves http, but for https the
    // entry "b" has no "=" and makes the route Unusable.
    for (const QString& entry : settings.server.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals <= 0)
            return {Route::Unusable, {}};
        if (entry.left(equals).trimmed().compare(url.scheme(), Qt::CaseInsensitive) == 0)
            return HttpProxy(entry.mid(equals + 1));
    }
    // A list without an entry for the scheme sends that scheme directly.
    return {Route::Direct, {}};
}

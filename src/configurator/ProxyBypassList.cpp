/*
 * Decides whether a URL goes around the proxy. The constructor splits the list into trimmed
 * lower-case entries, and Bypasses lowers host and scheme in the same way, so the plain
 * comparisons ignore case. Each entry is stripped of scheme, port and brackets in turn, and what
 * remains is matched against the host; the first match decides.
 */
#include "configurator/ProxyBypassList.h"

namespace {

// Whether text matches pattern, where "*" matches any run of characters.
bool WildcardMatch(QStringView pattern, QStringView text)
{
    qsizetype p = 0;
    qsizetype t = 0;
    qsizetype star = -1;
    qsizetype resume = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern.at(p) == QLatin1Char('*')) {
            // Remembers the latest star, which at first matches nothing. On a mismatch it takes in
            // one character more and matching resumes behind it: "*ab" against "aab" fails at the
            // second a, restarts there and succeeds. Going back to earlier stars is not needed,
            // since their shortest match leaves the most text.
            star = p++;
            resume = t;
        } else if (p < pattern.size() && pattern.at(p) == text.at(t)) {
            ++p;
            ++t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over at the end match the empty rest.
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

}

ProxyBypassList::ProxyBypassList(const QString& list)
{
    for (const QString& entry : list.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = entry.trimmed().toLower();
        if (!trimmed.isEmpty())
            m_entries.append(trimmed);
    }
}

bool ProxyBypassList::Bypasses(const QUrl& url) const
{
    const QString host = url.host().toLower();
    const QString scheme = url.scheme().toLower();
    // A URL without a port counts as using its scheme's default, so the entry "host:443" covers an
    // https URL that names none.
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    for (const QString& entry : m_entries) {
        if (entry == QLatin1String("<local>")) {
            // An IPv6 address has no dot either, so the colon test keeps it from passing for a
            // local name.
            if (!host.contains(QLatin1Char('.')) && !host.contains(QLatin1Char(':')))
                return true;
            continue;
        }
        QStringView rest(entry);
        const qsizetype schemeEnd = rest.indexOf(QLatin1String("://"));
        if (schemeEnd >= 0) {
            if (!WildcardMatch(rest.left(schemeEnd), scheme))
                continue;
            rest = rest.mid(schemeEnd + 3);
        }
        // A port follows the last colon, unless the colon belongs to an IPv6 address.
        const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
        const bool bracketed = rest.startsWith(QLatin1Char('['));
        // In brackets, only a colon behind "]" starts a port: "[::1]:80" has one, "[::1]" has
        // none. Without brackets it must be the only colon, so "host:8080" has a port and "::1" is
        // all address.
        if (colon >= 0 && (!bracketed || colon > rest.indexOf(QLatin1Char(']')))
            && (bracketed || rest.indexOf(QLatin1Char(':')) == colon)) {
            const QStringView portText = rest.mid(colon + 1);
            if (portText != QLatin1String("*") && portText.toInt() != port)
                continue;
            rest = rest.left(colon);
        }
        // The host from QUrl carries no brackets, so the entry must lose them to match.
        if (bracketed && rest.endsWith(QLatin1Char(']')))
            rest = rest.mid(1, rest.size() - 2);
        if (WildcardMatch(rest, host))
            return true;
    }
    return false;
}

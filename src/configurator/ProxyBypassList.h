#pragma once

#include <QStringList>
#include <QUrl>

// The addresses that bypass the user's proxy, from the Internet settings'
// "ProxyOverride": entries separated by semicolons, each a host name or
// address in which "*" stands for any run of characters, optionally with a
// scheme ("http://host") or a port ("host:8080") that must match too.
// "<local>" names every host written without a dot. Case does not matter.
class ProxyBypassList {
public:
    explicit ProxyBypassList(const QString& list);

    bool Bypasses(const QUrl& url) const;

private:
    QStringList m_entries;
};

/*
 * Sends one GET and reports its outcome through a callback. The constructor builds the whole
 * request text and starts the connection; once connected, or encrypted for https, the text is
 * written. Arriving bytes go through the parser, and a verdict, a close or a socket error all lead
 * to Finish, which calls back at most once.
 */
#include "configurator/HttpGet.h"

#include <QCoreApplication>
#include <QSslSocket>
#include <QTcpSocket>

#include <utility>

HttpGet::HttpGet(const Request& request, Done done)
    : m_done(std::move(done))
    , m_parser(request.maxBodyBytes)
{
    const QUrl& url = request.url;
    const bool secure = url.scheme() == QLatin1String("https");
    const quint16 port = quint16(url.port(secure ? 443 : 80));
    // Plain requests go to an HTTP proxy in absolute form; anything else goes through the proxy's tunnel.
    const bool absoluteForm = !secure && request.proxy.type() == QNetworkProxy::HttpProxy;
    // A proxy that gets the request itself needs the full URL, here without user info and
    // fragment. Otherwise only path and query are sent, such as "/x?y=1".
    const QByteArray target = absoluteForm ? url.toEncoded(QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                                           : url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    QByteArray host = QUrl::toAce(url.host());
    // QUrl gives an IPv6 host without its brackets, but the Host header needs them to tell the
    // address from a port.
    if (url.host().contains(QLatin1Char(':')))
        host = '[' + url.host().toLatin1() + ']';
    // The port is named only when it is not the scheme's default: 8443 is added for https, 443 is
    // not.
    if (url.port() != -1 && url.port() != (secure ? 443 : 80))
        host += ':' + QByteArray::number(url.port());
    m_requestText = "GET " + (target.isEmpty() ? QByteArray("/") : target) + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto& header : request.headers)
        m_requestText += header.first + ": " + header.second + "\r\n";
    // Asks the server to close after the answer, which is also what ends an answer without a
    // length.
    m_requestText += "Connection: close\r\n\r\n";

    // Owned by the application, so that a socket dropped inside its own signal can wait for deleteLater.
    m_socket = secure ? new QSslSocket(QCoreApplication::instance()) : new QTcpSocket(QCoreApplication::instance());
    m_socket->setReadBufferSize(ReadBufferBytes);
    // The lambdas hold a bare this while the socket can outlive the object, so the destructor has
    // to cut these connections.
    QObject::connect(m_socket, &QTcpSocket::readyRead, m_socket, [this] { OnReadyRead(); });
    QObject::connect(m_socket, &QTcpSocket::disconnected, m_socket, [this] { OnClosed(); });
    QObject::connect(m_socket, &QTcpSocket::errorOccurred, m_socket, [this](QAbstractSocket::SocketError error) {
        // The peer's close may be the regular end of an answer, so the parser decides. If
        // disconnected follows, the second Finish finds no callback left.
        if (error == QAbstractSocket::RemoteHostClosedError)
            OnClosed();
        else
            Finish(HttpAnswerParser::Result::Broken);
    });
    if (absoluteForm) {
        // The socket's peer is the proxy itself here, so no further proxy may be applied to the
        // connection.
        m_socket->setProxy(QNetworkProxy::NoProxy);
        QObject::connect(m_socket, &QTcpSocket::connected, m_socket, [this] { OnConnected(); });
        m_socket->connectToHost(request.proxy.hostName(), request.proxy.port());
    } else if (secure) {
        auto* tls = static_cast<QSslSocket*>(m_socket);
        tls->setProxy(request.proxy);
        // Waits for encrypted instead of connected, so the request is written only after the TLS
        // handshake. A failed handshake arrives through errorOccurred as Broken.
        QObject::connect(tls, &QSslSocket::encrypted, tls, [this] { OnConnected(); });
        tls->connectToHostEncrypted(url.host(), port);
    } else {
        m_socket->setProxy(request.proxy);
        QObject::connect(m_socket, &QTcpSocket::connected, m_socket, [this] { OnConnected(); });
        m_socket->connectToHost(url.host(), port);
    }
}

HttpGet::~HttpGet()
{
    m_done = nullptr;
    // Must come before abort, which can emit disconnected and so call OnClosed on an object being
    // destroyed.
    m_socket->disconnect();
    m_socket->abort();
    m_socket->deleteLater();
}

void HttpGet::OnConnected()
{
    m_socket->write(m_requestText);
}

void HttpGet::OnReadyRead()
{
    const HttpAnswerParser::Result result = m_parser.Feed(m_socket->readAll());
    if (result != HttpAnswerParser::Result::NeedMore)
        Finish(result);
}

void HttpGet::OnClosed()
{
    // Bytes may still be unread when the connection closes. They are fed first, and only an answer
    // still open after them is judged by the close.
    HttpAnswerParser::Result result = m_parser.Feed(m_socket->readAll());
    if (result == HttpAnswerParser::Result::NeedMore)
        result = m_parser.End();
    Finish(result);
}

void HttpGet::Finish(HttpAnswerParser::Result result)
{
    // Moving the callback out makes later calls do nothing and keeps the function alive if it
    // destroys this object. The body is passed as a reference into m_parser, so the callback must
    // not use it after such a destruction.
    Done done = std::move(m_done);
    m_done = nullptr;
    // done may destroy this object: nothing is touched after it.
    if (done)
        done(result, m_parser.Status(), m_parser.Body());
}

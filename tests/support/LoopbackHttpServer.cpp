/*
 * Accepts connections, cuts the incoming bytes into requests and answers each as the current rule
 * says. Every socket has an entry in m_connections with its unread bytes and a busy flag that
 * holds back later requests while an answer is pending. ReadRequests does the cutting and hands
 * over to Respond, or to OpenTunnel, after which bytes are just passed through. All of it runs on
 * signals and timers in the owner's thread, so nothing moves unless that thread processes events.
 */
#include "LoopbackHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QSslSocket>
#include <QTimer>

namespace {

// Requests larger than this are not what a test sends; the connection is dropped.
constexpr qsizetype MaxHeaderBytes = 64 * 1024;

}

QByteArray LoopbackHttpServer::Request::Header(const QByteArray& name) const
{
    // The first match wins when a header is repeated.
    for (const auto& header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return {};
}

QUrl LoopbackHttpServer::Request::Url() const
{
    return QUrl::fromEncoded(target);
}

LoopbackHttpServer::LoopbackHttpServer(QObject* parent)
    : QTcpServer(parent)
    , m_rule([](const Request&) { return Answer(); })
{
    // Port 0 lets the system pick a free port, which Port() then reports.
    listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    close();
    // The sockets are copied out and their signals cut before abort, which would otherwise run the
    // disconnected handler and change the map during the teardown.
    const QList<QTcpSocket*> sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

QString LoopbackHttpServer::BaseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(Port());
}

void LoopbackHttpServer::SetAnswer(const Answer& answer)
{
    m_rule = [answer](const Request&) { return answer; };
}

void LoopbackHttpServer::SetRule(Rule rule)
{
    m_rule = std::move(rule);
}

// Affects connections accepted from now on, and BaseUrl changes to https with it, so call it
// before handing out the address.
void LoopbackHttpServer::EnableTls(const QSslCertificate& certificate, const QSslKey& key)
{
    m_tls = true;
    m_certificate = certificate;
    m_key = key;
}

bool LoopbackHttpServer::WaitForRequests(qsizetype count, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    // The count covers all requests since the server was made, not just those that arrive during
    // the wait.
    while (m_requests.size() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
    return m_requests.size() >= count;
}

QByteArray LoopbackHttpServer::ReasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 407:
        return "Proxy Authentication Required";
    case 500:
        // Other codes, such as 503, get a neutral phrase; clients go by the number.
        return "Internal Server Error";
    default:
        return "Status";
    }
}

void LoopbackHttpServer::incomingConnection(qintptr socketDescriptor)
{
    QTcpSocket* socket = nullptr;
    if (m_tls) {
        auto* secure = new QSslSocket(this);
        secure->setLocalCertificate(m_certificate);
        secure->setPrivateKey(m_key);
        socket = secure;
    } else {
        socket = new QTcpSocket(this);
    }
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    ++m_connectionCount;
    m_connections.insert(socket, Connection());
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ReadRequests(socket); });
    // The entry goes at once, but the socket is still emitting this signal, so its deletion is
    // left to the event loop.
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_connections.remove(socket);
        socket->deleteLater();
    });
    if (m_tls)
        static_cast<QSslSocket*>(socket)->startServerEncryption();
}

void LoopbackHttpServer::ReadRequests(QTcpSocket* socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    if (it->tunnel) {
        it->tunnel->write(socket->readAll());
        return;
    }
    it->buffer += socket->readAll();
    // One read may bring part of a request or several at once, so the loop goes on until the
    // buffer holds no complete one or an answer is pending.
    while (!it->busy) {
        const qsizetype end = it->buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (it->buffer.size() > MaxHeaderBytes)
                socket->abort();
            return;
        }
        const QList<QByteArray> lines = it->buffer.left(end).split('\n');
        Request request;
        const QList<QByteArray> parts = lines.first().trimmed().split(' ');
        if (parts.size() == 3) {
            request.method = parts.at(0);
            request.target = parts.at(1);
            request.version = parts.at(2);
        }
        request.proxyForm = request.target.startsWith("http://") || request.target.startsWith("https://");
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).chopped(lines.at(i).endsWith('\r') ? 1 : 0);
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        // A missing header gives 0, so the request ends with its blank line.
        const qsizetype bodyLength = request.Header("Content-Length").toLongLong();
        // With the head ending at 100 and a body of 20, 124 bytes are needed. Until then the
        // buffer stays untouched and is parsed again on the next read.
        if (it->buffer.size() < end + 4 + bodyLength)
            return;
        it->buffer.remove(0, end + 4 + bodyLength);
        m_requests.append(request);

        const Answer answer = m_rule(request);
        const bool closeAfter = request.Header("Connection").compare("close", Qt::CaseInsensitive) == 0;
        if (request.method == "CONNECT" && answer.kind == Answer::Kind::Respond && answer.status == 200) {
            OpenTunnel(socket, request.target);
            return;
        }
        if (answer.kind == Answer::Kind::NeverAnswer) {
            // Nothing resets the flag in this case, so later requests on this connection stay in
            // the buffer.
            it->busy = true;
            return;
        }
        if (answer.delayMs > 0) {
            it->busy = true;
            // The socket is the timer's context, so the answer is dropped if the socket is deleted
            // first. Afterwards ReadRequests takes up what was buffered during the delay.
            QTimer::singleShot(answer.delayMs, socket, [this, socket, answer, closeAfter] {
                Respond(socket, answer, closeAfter);
                auto pending = m_connections.find(socket);
                if (pending != m_connections.end()) {
                    pending->busy = false;
                    ReadRequests(socket);
                }
            });
            return;
        }
        Respond(socket, answer, closeAfter);
        // Respond may close the connection and so remove the entry, which makes the old iterator
        // unusable.
        it = m_connections.find(socket);
        if (it == m_connections.end())
            return;
    }
}

void LoopbackHttpServer::Respond(QTcpSocket* socket, const Answer& answer, bool closeAfter)
{
    if (answer.kind == Answer::Kind::Close) {
        socket->disconnectFromHost();
        return;
    }
    if (answer.kind == Answer::Kind::Raw) {
        // A piece size of 0 becomes the whole body, which goes out in a single piece.
        WritePieces(socket, answer.body, answer.pieceBytes > 0 ? answer.pieceBytes : int(answer.body.size()));
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + ReasonPhrase(answer.status) + "\r\n";
    head += "Content-Type: text/html\r\n";
    // The connection may stay open, so the client needs the length to know where the body ends.
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    for (const auto& header : answer.headers)
        head += header.first + ": " + header.second + "\r\n";
    head += closeAfter ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    socket->write(head);
    socket->write(answer.body);
    if (closeAfter)
        socket->disconnectFromHost();
}

void LoopbackHttpServer::OpenTunnel(QTcpSocket* socket, const QByteArray& authority)
{
    // A child of the client socket, so it is deleted along with it.
    auto* tunnel = new QTcpSocket(socket);
    Connection& connection = m_connections[socket];
    connection.busy = true;
    connection.tunnel = tunnel;
    // The client hears 200 once the target is really connected. Bytes it sent right behind the
    // CONNECT head are still in the buffer and go out first.
    connect(tunnel, &QTcpSocket::connected, socket, [socket, tunnel, early = connection.buffer] {
        socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
        tunnel->write(early);
    });
    connect(tunnel, &QTcpSocket::readyRead, socket, [socket, tunnel] { socket->write(tunnel->readAll()); });
    connect(tunnel, &QTcpSocket::disconnected, socket, [socket] { socket->disconnectFromHost(); });
    connect(tunnel, &QTcpSocket::errorOccurred, socket, [socket] { socket->disconnectFromHost(); });
    const qsizetype colon = authority.lastIndexOf(':');
    tunnel->connectToHost(QString::fromLatin1(authority.left(colon)), authority.mid(colon + 1).toUShort());
}

// Sends one piece and schedules the rest: 10 bytes in pieces of 4 go out as 4, 4 and 2, then the
// connection closes. The flush keeps a piece from waiting in the buffer and merging with the next.
void LoopbackHttpServer::WritePieces(QTcpSocket* socket, const QByteArray& bytes, int pieceBytes)
{
    socket->write(bytes.left(pieceBytes));
    if (bytes.size() <= pieceBytes) {
        socket->disconnectFromHost();
        return;
    }
    socket->flush();
    QTimer::singleShot(1, socket, [this, socket, rest = bytes.mid(pieceBytes), pieceBytes] {
        WritePieces(socket, rest, pieceBytes);
    });
}

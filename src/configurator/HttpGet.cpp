#include "configurator/HttpGet.h"

#include <QCoreApplication>
#include <QSslSocket>
#include <QTcpSocket>

#include <utility>

namespace {

bool IsDigits(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool IsHexDigits(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 15)
        return false;
    for (char c : text) {
        const char lower = char(c | 0x20);
        if (!((c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'f')))
            return false;
    }
    return true;
}

}

HttpGet::HttpGet(const Request& request, Done done)
    : m_done(std::move(done))
    , m_maxBodyBytes(request.maxBodyBytes)
{
    const QUrl& url = request.url;
    const bool secure = url.scheme() == QLatin1String("https");
    const quint16 port = quint16(url.port(secure ? 443 : 80));
    // Plain requests go to an HTTP proxy in absolute form; anything else goes through the proxy's tunnel.
    const bool absoluteForm = !secure && request.proxy.type() == QNetworkProxy::HttpProxy;
    const QByteArray target = absoluteForm ? url.toEncoded(QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                                           : url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    QByteArray host = QUrl::toAce(url.host());
    if (url.host().contains(QLatin1Char(':')))
        host = '[' + url.host().toLatin1() + ']';
    if (url.port() != -1 && url.port() != (secure ? 443 : 80))
        host += ':' + QByteArray::number(url.port());
    m_requestText = "GET " + (target.isEmpty() ? QByteArray("/") : target) + " HTTP/1.1\r\nHost: " + host + "\r\n";
    for (const auto& header : request.headers)
        m_requestText += header.first + ": " + header.second + "\r\n";
    m_requestText += "Connection: close\r\n\r\n";

    // Owned by the application, so that a socket dropped inside its own signal can wait for deleteLater.
    m_socket = secure ? new QSslSocket(QCoreApplication::instance()) : new QTcpSocket(QCoreApplication::instance());
    m_socket->setReadBufferSize(ReadBufferBytes);
    QObject::connect(m_socket, &QTcpSocket::readyRead, m_socket, [this] { OnReadyRead(); });
    QObject::connect(m_socket, &QTcpSocket::disconnected, m_socket, [this] { OnClosed(); });
    QObject::connect(m_socket, &QTcpSocket::errorOccurred, m_socket, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            OnClosed();
        else
            Finish(Outcome::Broken);
    });
    if (absoluteForm) {
        m_socket->setProxy(QNetworkProxy::NoProxy);
        QObject::connect(m_socket, &QTcpSocket::connected, m_socket, [this] { OnConnected(); });
        m_socket->connectToHost(request.proxy.hostName(), request.proxy.port());
    } else if (secure) {
        auto* tls = static_cast<QSslSocket*>(m_socket);
        tls->setProxy(request.proxy);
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
    m_buffer += m_socket->readAll();
    Parse();
}

void HttpGet::OnClosed()
{
    if (!m_done)
        return;
    m_buffer += m_socket->readAll();
    if (!Parse())
        return;
    // An answer without a length ends where the connection does; any other is cut short.
    if (m_state == State::UntilClose) {
        m_state = State::Done;
        Finish(Outcome::Whole);
    } else {
        Finish(Outcome::Broken);
    }
}

bool HttpGet::Parse()
{
    for (;;) {
        if (!m_done)
            return false;
        switch (m_state) {
        case State::Head:
            switch (ParseHead()) {
            case Step::NeedMore:
                return true;
            case Step::Ended:
                return false;
            case Step::Go:
                break;
            }
            break;
        case State::Length:
        case State::ChunkData: {
            const qint64 take = qMin<qint64>(m_remaining, m_buffer.size());
            m_body += m_buffer.left(take);
            m_buffer.remove(0, take);
            m_remaining -= take;
            if (m_remaining > 0)
                return true;
            if (m_state == State::Length) {
                m_state = State::Done;
                Finish(Outcome::Whole);
                return false;
            }
            m_state = State::ChunkEnd;
            break;
        }
        case State::ChunkEnd:
            if (m_buffer.size() < 2)
                return true;
            if (!m_buffer.startsWith("\r\n")) {
                Finish(Outcome::Broken);
                return false;
            }
            m_buffer.remove(0, 2);
            m_state = State::ChunkSize;
            break;
        case State::ChunkSize: {
            const qsizetype end = m_buffer.indexOf("\r\n");
            if (end < 0 && m_buffer.size() > 1024) {
                Finish(Outcome::Broken);
                return false;
            }
            if (end < 0)
                return true;
            QByteArray size = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            const qsizetype extension = size.indexOf(';');
            if (extension >= 0)
                size.truncate(extension);
            size = size.trimmed();
            if (!IsHexDigits(size)) {
                Finish(Outcome::Broken);
                return false;
            }
            m_remaining = size.toLongLong(nullptr, 16);
            if (m_remaining > m_maxBodyBytes - m_body.size()) {
                Finish(Outcome::TooLarge);
                return false;
            }
            m_state = m_remaining == 0 ? State::Trailer : State::ChunkData;
            break;
        }
        case State::Trailer: {
            const qsizetype end = m_buffer.indexOf("\r\n");
            if (end < 0 && m_buffer.size() > MaxHeadBytes) {
                Finish(Outcome::Broken);
                return false;
            }
            if (end < 0)
                return true;
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            if (line.isEmpty()) {
                m_state = State::Done;
                Finish(Outcome::Whole);
                return false;
            }
            if (line.indexOf(':') <= 0) {
                Finish(Outcome::Broken);
                return false;
            }
            break;
        }
        case State::UntilClose:
            m_body += m_buffer;
            m_buffer.clear();
            if (m_body.size() > m_maxBodyBytes) {
                Finish(Outcome::TooLarge);
                return false;
            }
            return true;
        case State::Done:
            return false;
        }
    }
}

HttpGet::Step HttpGet::ParseHead()
{
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_buffer.size() <= MaxHeadBytes && (m_buffer.size() < 5 || m_buffer.startsWith("HTTP/")))
            return Step::NeedMore;
        Finish(Outcome::Broken);
        return Step::Ended;
    }
    // Every line of the head, the status line included, ends with CR LF.
    QList<QByteArray> lines = m_buffer.left(end + 2).split('\n');
    lines.removeLast();
    m_buffer.remove(0, end + 4);
    const QByteArray statusLine = lines.first().chopped(1);
    if (!(statusLine.startsWith("HTTP/1.1 ") || statusLine.startsWith("HTTP/1.0 ")) || statusLine.size() < 12
        || !IsDigits(statusLine.mid(9, 3)) || (statusLine.size() > 12 && statusLine.at(12) != ' ')) {
        Finish(Outcome::Broken);
        return Step::Ended;
    }
    m_status = statusLine.mid(9, 3).toUInt();

    QByteArray length;
    QByteArray transfer;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (!line.endsWith('\r')) {
            Finish(Outcome::Broken);
            return Step::Ended;
        }
        line.chop(1);
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).toLower();
        if (colon <= 0 || name.contains(' ') || name.contains('\t')) {
            Finish(Outcome::Broken);
            return Step::Ended;
        }
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            if (!IsDigits(value) || (!length.isEmpty() && length != value)) {
                Finish(Outcome::Broken);
                return Step::Ended;
            }
            length = value;
        } else if (name == "transfer-encoding") {
            transfer += (transfer.isEmpty() ? "" : ",") + value.toLower();
        } else if (name == "content-encoding" && value.toLower() != "identity") {
            Finish(Outcome::Broken); // never asked for
            return Step::Ended;
        }
    }
    if (m_status != 200) {
        m_state = State::Done;
        Finish(Outcome::Whole);
        return Step::Ended;
    }
    if (!transfer.isEmpty()) {
        if (transfer != "chunked" || !length.isEmpty()) {
            Finish(Outcome::Broken);
            return Step::Ended;
        }
        m_state = State::ChunkSize;
    } else if (!length.isEmpty()) {
        if (length.size() > 15 || length.toLongLong() > m_maxBodyBytes) {
            Finish(Outcome::TooLarge);
            return Step::Ended;
        }
        m_remaining = length.toLongLong();
        m_state = State::Length;
    } else {
        m_state = State::UntilClose;
    }
    return Step::Go;
}

void HttpGet::Finish(Outcome outcome)
{
    Done done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done(outcome, m_status, m_body); // may destroy this object: nothing is touched after it
}

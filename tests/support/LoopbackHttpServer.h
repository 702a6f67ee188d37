#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

// A real HTTP/1.1 server on 127.0.0.1 at a free port, for tests and benchmarks
// that need a web server: it records every request and answers each by a rule
// (status, body, delay, never answer, or close without answering). Keeps
// connections alive between requests as a real server does. With EnableTls
// it speaks https; it also serves as a proxy, recording absolute-form targets,
// and opens a tunnel for a CONNECT request that its rule answers with 200.
class LoopbackHttpServer : public QTcpServer {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray target; // as sent: "/path?query", or "http://host/path?query" to a proxy
        QByteArray version;
        QList<QPair<QByteArray, QByteArray>> headers; // values without surrounding blanks
        bool proxyForm = false;                       // an absolute-form target, as a proxy gets it

        QByteArray Header(const QByteArray& name) const; // case-insensitive; empty when missing
        QUrl Url() const; // the target as a URL; relative for the origin form
    };

    struct Answer {
        // Raw: body is written as it stands, status line and headers included, then the connection closes.
        enum class Kind { Respond, NeverAnswer, Close, Raw };
        Kind kind = Kind::Respond;
        int status = 200;
        QByteArray body;
        int delayMs = 0;
        QList<QPair<QByteArray, QByteArray>> headers; // extra response headers
        int pieceBytes = 0; // Raw: written in pieces of this many bytes, a millisecond apart; 0 for all at once
    };
    using Rule = std::function<Answer(const Request&)>;

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    quint16 Port() const { return serverPort(); }
    // "http://127.0.0.1:PORT", or https once TLS is on.
    QString BaseUrl() const;
    // The configurator page on this server, as the profile names it.
    QString ConfiguratorUrl() const { return BaseUrl() + QStringLiteral("/configure?"); }

    void SetAnswer(const Answer& answer);
    void SetRule(Rule rule);
    void EnableTls(const QSslCertificate& certificate, const QSslKey& key);

    QList<Request> Requests() const { return m_requests; }
    int ConnectionCount() const { return m_connectionCount; }
    // Runs the event loop until count requests came in or the time is up.
    bool WaitForRequests(qsizetype count, int timeoutMs = 5000) const;

    static QByteArray ReasonPhrase(int status);

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    struct Connection {
        QByteArray buffer;
        bool busy = false;            // an answer is pending; later requests wait
        QTcpSocket* tunnel = nullptr; // after a CONNECT: where the bytes go
    };
    void ReadRequests(QTcpSocket* socket);
    void Respond(QTcpSocket* socket, const Answer& answer, bool closeAfter);
    void OpenTunnel(QTcpSocket* socket, const QByteArray& authority);
    void WritePieces(QTcpSocket* socket, const QByteArray& bytes, int pieceBytes);

    Rule m_rule;
    QList<Request> m_requests;
    QHash<QTcpSocket*, Connection> m_connections;
    int m_connectionCount = 0;
    bool m_tls = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

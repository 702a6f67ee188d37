#pragma once

#include "configurator/HttpAnswerParser.h"

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <functional>

class QTcpSocket;

// One HTTP/1.1 GET over a connection of its own, for the configurator check,
// its answer read by HttpAnswerParser. A QObject, so that the network module
// can hand it out as the pending request. The toolkit's client library is not
// used: it takes a chunk size it cannot read for the last chunk, and a close
// inside a chunk for the end of the answer, and says nothing of either.
class HttpGet : public QObject {
public:
    struct Request {
        QUrl url;                                     // http or https
        QNetworkProxy proxy;                          // NoProxy, or the proxy to go through
        QList<QPair<QByteArray, QByteArray>> headers; // added after Host
        qsizetype maxBodyBytes = 0;
    };
    // status: 0 until a status line came; body: the decoded answer. The result is never NeedMore.
    using Done = std::function<void(HttpAnswerParser::Result result, quint32 status, const QByteArray& body)>;

    // Connects at once; done comes later from the event loop, once.
    HttpGet(const Request& request, Done done);
    // Drops the connection; done is never called afterwards.
    ~HttpGet() override;
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    static constexpr qint64 ReadBufferBytes = 64 * 1024;

private:
    void OnConnected();
    void OnReadyRead();
    void OnClosed();
    void Finish(HttpAnswerParser::Result result);

    QTcpSocket* m_socket = nullptr;
    QByteArray m_requestText;
    Done m_done;
    HttpAnswerParser m_parser;
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QPair>
#include <QUrl>

#include <functional>

class QTcpSocket;

// One HTTP/1.1 GET over a connection of its own, for the configurator check.
// The answer's framing is read strictly, so that an answer cut short or sent
// with a broken length or chunk encoding never passes for a whole one: the
// client library of the toolkit takes a chunk size it cannot read for the
// last chunk. No compressed answer is asked for, and none is taken.
class HttpGet {
public:
    enum class Outcome { Whole, Broken, TooLarge };
    struct Request {
        QUrl url;                                    // http or https
        QNetworkProxy proxy;                         // NoProxy, or the proxy to go through
        QList<QPair<QByteArray, QByteArray>> headers; // added after Host
        qsizetype maxBodyBytes = 0;
    };
    // status: 0 until a status line came; body: the decoded answer.
    using Done = std::function<void(Outcome outcome, quint32 status, const QByteArray& body)>;

    // Connects at once; done comes later from the event loop, once.
    HttpGet(const Request& request, Done done);
    // Drops the connection; done is never called afterwards.
    ~HttpGet();
    HttpGet(const HttpGet&) = delete;
    HttpGet& operator=(const HttpGet&) = delete;

    static constexpr qsizetype MaxHeadBytes = 64 * 1024;
    static constexpr qint64 ReadBufferBytes = 64 * 1024;

private:
    enum class State { Head, Length, ChunkSize, ChunkData, ChunkEnd, Trailer, UntilClose, Done };
    enum class Step { NeedMore, Go, Ended }; // Ended: done was called, and this may be gone
    void OnConnected();
    void OnReadyRead();
    void OnClosed();
    // Takes what it can from m_buffer; false once done was called, after which nothing may be touched.
    bool Parse();
    Step ParseHead();
    void Finish(Outcome outcome);

    QTcpSocket* m_socket = nullptr;
    QByteArray m_requestText;
    Done m_done;
    qsizetype m_maxBodyBytes;
    State m_state = State::Head;
    QByteArray m_buffer;
    QByteArray m_body;
    qint64 m_remaining = 0; // of the body or of the current chunk
    quint32 m_status = 0;
};

#pragma once

#include <QByteArray>

// Reads one HTTP/1.1 answer from the bytes of its connection, strictly: an
// answer cut short, or sent with a broken length or chunk encoding, never
// passes for a whole one. No compressed answer is asked for, and none is taken.
class HttpAnswerParser {
public:
    enum class Result { NeedMore, Whole, Broken, TooLarge };

    explicit HttpAnswerParser(qsizetype maxBodyBytes);

    // The next bytes of the connection; NeedMore until the answer has ended one way or another.
    Result Feed(const QByteArray& bytes);
    // The connection closed: only an answer without a length ends there.
    Result End();

    // 0 until a status line came.
    quint32 Status() const { return m_status; }
    // The decoded answer.
    const QByteArray& Body() const { return m_body; }

    static constexpr qsizetype MaxHeadBytes = 64 * 1024;
    static constexpr qsizetype MaxChunkSizeLineBytes = 1024;

private:
    enum class State { Head, Length, ChunkSize, ChunkData, ChunkEnd, Trailer, UntilClose, Ended };
    Result Parse();
    Result ParseHead();
    Result End(Result result);

    qsizetype m_maxBodyBytes;
    State m_state = State::Head;
    Result m_result = Result::NeedMore;
    QByteArray m_buffer;
    QByteArray m_body;
    qint64 m_remaining = 0; // of the body or of the current chunk
    quint32 m_status = 0;
};

/*
 * Turns the raw bytes of one connection into a status and a decoded body by stepping a state
 * machine over a buffer. Feed appends bytes and runs Parse, which first has ParseHead judge the
 * head and choose how the body is delimited: by length, by chunks or by the close. Bytes stay in
 * the buffer until the current state can use them, so the input may be cut anywhere. Once a result
 * other than NeedMore is reached it is final, and later calls repeat it.
 */
#include "configurator/HttpAnswerParser.h"

#include <QList>

namespace {

// Accepts ASCII digits only. Qt's own number parsing would also take a sign or surrounding blanks,
// so "+5" has to be refused here, before the conversion.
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

// The limit of 15 digits keeps the value below 2 to the power of 60, so the later conversion to
// qint64 cannot overflow. A prefix such as "0x" fails as well, because x is no hex digit.
bool IsHexDigits(const QByteArray& text)
{
    if (text.isEmpty() || text.size() > 15)
        return false;
    for (char c : text) {
        // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61), so one range covers both cases.
        const char lower = char(c | 0x20);
        if (!((c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'f')))
            return false;
    }
    return true;
}

}

HttpAnswerParser::HttpAnswerParser(qsizetype maxBodyBytes)
    : m_maxBodyBytes(maxBodyBytes)
{
}

HttpAnswerParser::Result HttpAnswerParser::Feed(const QByteArray& bytes)
{
    if (m_state == State::Ended)
        return m_result;
    m_buffer += bytes;
    return Parse();
}

HttpAnswerParser::Result HttpAnswerParser::End()
{
    if (m_state == State::Ended)
        return m_result;
    // In every other unfinished state something is still owed, be it head, counted bytes, a chunk
    // or the trailer, so a close there means Broken.
    return End(m_state == State::UntilClose ? Result::Whole : Result::Broken);
}

// The one way into Ended. The unread rest is dropped, while status and body stay readable for the
// caller.
HttpAnswerParser::Result HttpAnswerParser::End(Result result)
{
    m_state = State::Ended;
    m_result = result;
    m_buffer.clear();
    return result;
}

HttpAnswerParser::Result HttpAnswerParser::Parse()
{
    for (;;) {
        switch (m_state) {
        case State::Head: {
            const Result result = ParseHead();
            // A state still at Head means more bytes are needed, and Ended means the verdict is
            // in. Otherwise the head was accepted and the loop goes on, since body bytes may
            // already be in the buffer.
            if (m_state == State::Head || m_state == State::Ended)
                return result;
            break;
        }
        case State::Length:
        case State::ChunkData: {
            // Takes no more than is owed: with 10 bytes remaining and 4 in the buffer, 4 move to
            // the body and 6 stay owed. With Content-Length 0 nothing is taken and the answer ends
            // at once as Whole.
            const qint64 take = qMin<qint64>(m_remaining, m_buffer.size());
            m_body += m_buffer.left(take);
            m_buffer.remove(0, take);
            m_remaining -= take;
            if (m_remaining > 0)
                return Result::NeedMore;
            if (m_state == State::Length)
                return End(Result::Whole);
            m_state = State::ChunkEnd;
            break;
        }
        case State::ChunkEnd:
            if (m_buffer.size() < 2)
                return Result::NeedMore;
            // The data of a chunk must be followed by exactly CR LF; anything else means that the
            // stated size was wrong.
            if (!m_buffer.startsWith("\r\n"))
                return End(Result::Broken);
            m_buffer.remove(0, 2);
            m_state = State::ChunkSize;
            break;
        case State::ChunkSize: {
            const qsizetype end = m_buffer.indexOf("\r\n");
            // Stops a peer that never ends the line from growing the buffer without bound.
            if (end < 0 && m_buffer.size() > MaxChunkSizeLineBytes)
                return End(Result::Broken);
            if (end < 0)
                return Result::NeedMore;
            QByteArray size = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            // A chunk extension is cut off and ignored: "1A;x=y" leaves "1A", a chunk of 26 bytes.
            const qsizetype extension = size.indexOf(';');
            if (extension >= 0)
                size.truncate(extension);
            size = size.trimmed();
            if (!IsHexDigits(size))
                return End(Result::Broken);
            m_remaining = size.toLongLong(nullptr, 16);
            // Checked before any byte of the chunk is taken, and by subtraction, so that a huge
            // size cannot overflow a sum. With a limit of 100 and 90 bytes decoded, a chunk of 11
            // is TooLarge.
            if (m_remaining > m_maxBodyBytes - m_body.size())
                return End(Result::TooLarge);
            m_state = m_remaining == 0 ? State::Trailer : State::ChunkData;
            break;
        }
        case State::Trailer: {
            const qsizetype end = m_buffer.indexOf("\r\n");
            if (end < 0 && m_buffer.size() > MaxHeadBytes)
                return End(Result::Broken);
            if (end < 0)
                return Result::NeedMore;
            const QByteArray line = m_buffer.left(end);
            m_buffer.remove(0, end + 2);
            // The empty line closes the trailer and with it the answer. Lines before it must look
            // like headers, but their contents are dropped.
            if (line.isEmpty())
                return End(Result::Whole);
            if (line.indexOf(':') <= 0)
                return End(Result::Broken);
            break;
        }
        case State::UntilClose:
            m_body += m_buffer;
            m_buffer.clear();
            if (m_body.size() > m_maxBodyBytes)
                return End(Result::TooLarge);
            return Result::NeedMore;
        case State::Ended:
            return m_result;
        }
    }
}

HttpAnswerParser::Result HttpAnswerParser::ParseHead()
{
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        // Fewer than 5 bytes cannot be judged yet. From then on the bytes must begin with "HTTP/",
        // so a peer speaking something else is refused without waiting for the end of a head.
        if (m_buffer.size() <= MaxHeadBytes && (m_buffer.size() < 5 || m_buffer.startsWith("HTTP/")))
            return Result::NeedMore;
        return End(Result::Broken);
    }
    // Every line of the head, the status line included, ends with CR LF.
    QList<QByteArray> lines = m_buffer.left(end + 2).split('\n');
    // The text kept ends with a line feed, so split leaves an empty piece after the last line.
    lines.removeLast();
    m_buffer.remove(0, end + 4);
    for (const QByteArray& line : lines) {
        if (!line.endsWith('\r'))
            return End(Result::Broken);
    }
    const QByteArray statusLine = lines.first().chopped(1);
    // Nine characters of version and blank, then three digits: "HTTP/1.1 200" passes even without
    // a reason text, but "HTTP/1.1 2000" fails because position 12 is not a space.
    if (!(statusLine.startsWith("HTTP/1.1 ") || statusLine.startsWith("HTTP/1.0 ")) || statusLine.size() < 12
        || !IsDigits(statusLine.mid(9, 3)) || (statusLine.size() > 12 && statusLine.at(12) != ' '))
        return End(Result::Broken);
    m_status = statusLine.mid(9, 3).toUInt();

    QByteArray length;
    QByteArray transfer;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).chopped(1);
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).toLower();
        // Refuses a line without a colon or without a name. A blank in the name also rules out
        // "Name : value" and continuation lines, which begin with a blank.
        if (colon <= 0 || name.contains(' ') || name.contains('\t'))
            return End(Result::Broken);
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            // A repeated length is accepted only if its text is identical: "5" twice passes, "5"
            // and "05" do not.
            if (!IsDigits(value) || (!length.isEmpty() && length != value))
                return End(Result::Broken);
            length = value;
        } else if (name == "transfer-encoding") {
            // Repeated headers are joined, so "gzip" and "chunked" become "gzip,chunked", which
            // the comparison with "chunked" below refuses.
            transfer += (transfer.isEmpty() ? "" : ",") + value.toLower();
        } else if (name == "content-encoding" && value.toLower() != "identity")
            return End(Result::Broken); // never asked for
    }
    // The body of any other status is not read: the answer counts as Whole with an empty body, and
    // the caller has to look at the status.
    if (m_status != 200)
        return End(Result::Whole);
    if (!transfer.isEmpty()) {
        // A length beside a chunked encoding would give two different ends of the body, so the
        // pair is refused.
        if (transfer != "chunked" || !length.isEmpty())
            return End(Result::Broken);
        m_state = State::ChunkSize;
    } else if (!length.isEmpty()) {
        // The digits are counted before converting, so the number always fits into qint64.
        if (length.size() > 15 || length.toLongLong() > m_maxBodyBytes)
            return End(Result::TooLarge);
        m_remaining = length.toLongLong();
        m_state = State::Length;
    } else {
        m_state = State::UntilClose;
    }
    // Not a verdict: Parse sees that the state has moved on and continues with the body.
    return Result::NeedMore;
}


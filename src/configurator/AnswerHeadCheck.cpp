#include "configurator/AnswerHeadCheck.h"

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

}

bool AnswerHeadCheck::Feed(const QByteArray& line)
{
    m_bytes += line.size();
    if (m_bytes > MaxHeadBytes || line.contains('\0'))
        return false;
    const QByteArray text = line.endsWith("\r\n") ? line.chopped(2) : line.endsWith('\n') ? line.chopped(1) : line;
    if (m_atHeadStart && text.startsWith("HTTP/")) {
        m_atHeadStart = false;
        const qsizetype space = text.indexOf(' ');
        m_final = !(space > 0 && text.mid(space + 1, 1) == "1");
        m_chunked = false;
        m_length.clear();
        return true;
    }
    if (text.isEmpty()) {
        // After an interim head another head follows; after the final one, the body and its trailer.
        m_atHeadStart = !m_final;
        return !(m_chunked && !m_length.isEmpty());
    }
    return FieldLine(text);
}

bool AnswerHeadCheck::FieldLine(const QByteArray& line)
{
    const qsizetype colon = line.indexOf(':');
    const QByteArray name = line.left(colon).toLower();
    if (colon <= 0 || name.contains(' ') || name.contains('\t'))
        return false;
    const QByteArray value = line.mid(colon + 1).trimmed().toLower();
    if (name == "content-length") {
        if (!IsDigits(value) || (!m_length.isEmpty() && m_length != value))
            return false;
        m_length = value;
    } else if (name == "transfer-encoding") {
        if (value != "chunked" || m_chunked)
            return false;
        m_chunked = true;
    } else if (name == "content-encoding") {
        return value == "identity"; // nothing compressed is asked for
    }
    return true;
}

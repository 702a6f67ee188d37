#pragma once

#include <QByteArray>

// Judges the header lines of an answer as the transfer hands them over, one
// by one (interim 1xx heads, the final head, then any trailer), for what the
// transfer itself lets through: a head over MaxHeadBytes in all, a NUL byte, a
// line that is no header field, a length that is not a number or is given
// twice with different values, a length beside a chunked encoding, and a
// transfer or content encoding that was never asked for.
class AnswerHeadCheck {
public:
    // One line, with its line end; false once the answer is to be refused.
    bool Feed(const QByteArray& line);

    static constexpr qsizetype MaxHeadBytes = 64 * 1024;

private:
    bool FieldLine(const QByteArray& line);

    qsizetype m_bytes = 0;
    bool m_atHeadStart = true; // the next line is a status line
    bool m_final = false;      // the status line read was not a 1xx one
    bool m_chunked = false;
    QByteArray m_length;
};

// Feeds arbitrary bytes to the configurator check's answer reader as the bytes
// of a connection: fed whole or in pieces of any size, it comes to the same
// end, and a body never grows past its cap.
#include "configurator/HttpAnswerParser.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

constexpr qsizetype Cap = 4096;

HttpAnswerParser::Result Read(HttpAnswerParser& parser, const QByteArray& bytes, qsizetype piece)
{
    HttpAnswerParser::Result result = HttpAnswerParser::Result::NeedMore;
    for (qsizetype at = 0; at < bytes.size() && result == HttpAnswerParser::Result::NeedMore; at += piece)
        result = parser.Feed(bytes.mid(at, piece));
    return result == HttpAnswerParser::Result::NeedMore ? parser.End() : result;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype piece = 1 + data[0] % 17;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));

    HttpAnswerParser whole(Cap);
    HttpAnswerParser pieces(Cap);
    const HttpAnswerParser::Result wholeResult = Read(whole, bytes, bytes.size() + 1);
    const HttpAnswerParser::Result piecesResult = Read(pieces, bytes, piece);
    if (wholeResult == HttpAnswerParser::Result::NeedMore || wholeResult != piecesResult)
        __builtin_trap();
    if (whole.Status() != pieces.Status() || whole.Body().size() > Cap)
        __builtin_trap();
    if (wholeResult == HttpAnswerParser::Result::Whole && whole.Body() != pieces.Body())
        __builtin_trap();
    // Whatever came, the reader has ended and stays so.
    if (whole.Feed("more") != wholeResult || whole.End() != wholeResult)
        __builtin_trap();
    return 0;
}

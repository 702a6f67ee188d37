// Feeds arbitrary bytes to the answers file reader. Every message it gives
// shows control characters as escapes, and whatever it accepts is written out
// in a form that reads back to the same answers and the very same text.
#include "answers/CAnswers.h"
#include "answers/CAnswersFile.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// The files of one run, removed when the fuzzer ends.
QString Directory()
{
    static const QTemporaryDir dir;
    return dir.path();
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool HasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() <= 0x9f))
            return true;
    }
    return false;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = Directory() + QStringLiteral("/input.answers.ini");
    if (!WriteBytes(input, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        std::abort();
    CAnswers answers;
    QStringList errors;
    const bool accepted = CAnswersFile::Read(input, answers, errors);
    for (const QString& error : std::as_const(errors)) {
        if (HasControlCharacter(error))
            __builtin_trap();
    }
    if (!accepted)
        return 0;

    const QString written = Directory() + QStringLiteral("/written.answers.ini");
    if (CAnswersFile::Write(written, answers))
        std::abort();
    CAnswers again;
    if (!CAnswersFile::Read(written, again, errors))
        __builtin_trap();
    const QString rewritten = Directory() + QStringLiteral("/rewritten.answers.ini");
    if (CAnswersFile::Write(rewritten, again) || ReadBytes(rewritten) != ReadBytes(written))
        __builtin_trap();
    return 0;
}

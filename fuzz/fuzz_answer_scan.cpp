// Feeds arbitrary bytes to the configurator check as an answer and as a URL:
// the marker scan, the error text extraction and the URL split.
#include "configurator/CConfiguratorCheck.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray answer(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString marker1 = QStringLiteral("AnyErrors = true");
    const QString marker2 = QStringLiteral("errors");

    CConfiguratorCheck check(QString::fromUtf8(answer.left(answer.indexOf('\n'))));
    const int result = check.ScanAnswer(answer, marker1, marker2);
    const QString text = QString::fromUtf8(answer);
    const bool marked = text.contains(marker1) || text.contains(marker2);
    if (result != (marked ? 0 : 1) || check.m_strErrorText.size() > CConfiguratorCheck::MaxErrorTextLength)
        __builtin_trap();
    if (!marked && !check.m_strErrorText.isEmpty())
        __builtin_trap();

    check.ExtractErrorText(text);
    if (check.m_strErrorText.size() > CConfiguratorCheck::MaxErrorTextLength)
        __builtin_trap();
    return 0;
}

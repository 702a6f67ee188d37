// Feeds arbitrary bytes to the report generator as its template, with one
// solution to put in for each "!!" line. A template without markers comes out
// as it went in, every line followed by one line end; whatever the template,
// the report handed to the writer is the filled one.
#include "postoffice/CPostOfficeTotals.h"
#include "report/ReportGenerator.h"
#include "settings/CVendorInfo.h"
#include "sizing/CSizingInputs.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray WithoutLineEnds(QByteArray text)
{
    text.replace('\r', QByteArray());
    text.replace('\n', QByteArray());
    return text;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QFile file(dir.filePath(QStringLiteral("ReportTemp.htm")));
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();

    CSizingInputs inputs(120, 500.0);
    const CPostOfficeTotals totals;
    const CVendorInfo vendor(QStringLiteral("Orvane"), QStringLiteral("sales@orvane.example"), QStringLiteral("1-800"),
                             QStringLiteral("www.orvane.example"), QStringLiteral("1-800"));
    CSolution solution;
    solution.m_strModel = QStringLiteral("Pro 1800");
    solution.m_strProcessor = QStringLiteral("Pentium III");
    const ReportContent content{inputs, totals, vendor, {solution}};

    const std::optional<QByteArray> report = ReportGenerator::Fill(file.fileName(), content);
    if (!report)
        __builtin_trap();
    if (!bytes.contains("@@") && !bytes.contains("!!")
        && (WithoutLineEnds(*report) != WithoutLineEnds(bytes) || (!bytes.isEmpty() && !report->endsWith('\n'))))
        __builtin_trap();

    QByteArray written;
    const ReportGenerator::Outcome outcome =
        ReportGenerator::Generate(content, file.fileName(), [&](const QByteArray& filled) -> std::optional<FileError> {
            written = filled;
            return std::nullopt;
        });
    if (outcome.status != ReportGenerator::Status::Written || written != *report)
        __builtin_trap();
    return 0;
}

#pragma once

#include "platform/FileError.h"
#include "sizing/CSolution.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class CPostOfficeTotals;
class CSizingInputs;
class CVendorInfo;

// What one report is made from: the answers, the existing installation, the
// vendor's contact data and the solutions chosen for it, in list order.
struct ReportContent {
    const CSizingInputs& inputs;
    const CPostOfficeTotals& totals;
    const CVendorInfo& vendor;
    QList<CSolution> solutions;
};

// Fills the report template. Template lines holding "@@" carry one
// placeholder (or the vendor link), a line holding "!!" stands for the
// solution rows, every other line is copied; each line read is followed by
// one line end. Bytes are copied as read, values are inserted as UTF-8 and
// not escaped.
class ReportGenerator {
public:
    enum class Status { Written, TemplateUnreadable, WriteFailed };
    struct Outcome {
        Status status;
        std::optional<FileError> error; // with WriteFailed
    };

    static QString ReplacePlaceholder(const QString& name, const ReportContent& content);
    static QByteArray VendorLink(const QString& vendorUrl);
    // One table row, without its line end; url is the solution's configurator request.
    static QByteArray SolutionRow(int number, const CSolution& solution, const QString& url);
    // The report text; nullopt when the template cannot be read.
    static std::optional<QByteArray> Fill(const QString& templatePath, const ReportContent& content);
    // Fills the template and writes the report in one step, so that a reader
    // never meets a half-written file; an earlier report stays until then.
    static Outcome Generate(const ReportContent& content, const QString& templatePath, const QString& reportPath);
    // The same with the report put in place by write (the workspace's, say).
    using Writer = std::function<std::optional<FileError>(const QByteArray& report)>;
    static Outcome Generate(const ReportContent& content, const QString& templatePath, const Writer& write);
};

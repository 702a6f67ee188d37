/*
 * Builds the HTML report in memory from a template and hands the finished bytes to a writer.
 * Generate calls Fill, which goes through the template line by line and sends marked lines to
 * PlaceholderLine or SolutionRow. The writer is called only after Fill has succeeded, so a
 * template that cannot be opened leaves an earlier report alone. Nothing is kept between calls:
 * all values come from the ReportContent passed along.
 */
#include "report/ReportGenerator.h"

#include "configurator/BuildConfiguratorUrl.h"
#include "platform/CFieldTokenizer.h"
#include "platform/FileOperations.h"
#include "platform/LineReader.h"
#include "platform/NumberFormat.h"
#include "postoffice/CPostOfficeTotals.h"
#include "settings/CVendorInfo.h"
#include "sizing/CSizingInputs.h"

#include <cstdio>
#include <vector>

namespace {

const QByteArray LineEnd = "\n";

// Formats in two passes, the first only measuring. The length leaves out the closing zero byte,
// hence the extra one: 42 with %d measures 2, needs a buffer of 3 and returns 2 bytes. A format
// error gives an empty result, as an empty text does. Arguments go to a C variadic function, so
// strings must be passed as char pointers and the types must match the format.
template <class... Args> QByteArray Printf(const char* format, Args... args)
{
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0)
        return {};
    std::vector<char> text(size_t(length) + 1);
    std::snprintf(text.data(), text.size(), format, args...);
    return QByteArray(text.data(), length);
}

// A level outside 0 to 2 gives an empty text, which leaves the placeholder's place in the report
// blank.
QString AvailabilityText(int level)
{
    switch (level) {
    case 0:
        return QStringLiteral("Standard");
    case 1:
        return QStringLiteral("Business Critical");
    case 2:
        return QStringLiteral("7X24");
    default:
        return {};
    }
}

// The template is carried in Latin-1 so that every byte, UTF-8 or not, comes
// out as it went in; the markers and the white space rules are ASCII.
QByteArray PlaceholderLine(const QByteArray& line, const ReportContent& content)
{
    CFieldTokenizer fields(QString::fromLatin1(line), QStringLiteral("@@"));
    QString parts[3];
    // The parts are the text before the placeholder, its name and the text after it. Parts not
    // found stay empty, and fields past the third are not read.
    for (int i = 0; i < 3 && fields.HasMoreFields(); ++i)
        parts[i] = fields.GetNextField();
    const QString& name = parts[1];
    // The link replaces the whole line, so text around this placeholder in the template does not
    // reach the report.
    if (name == QLatin1String("VendorURL"))
        return ReportGenerator::VendorLink(content.vendor.m_strVendorURL);
    // The outer parts go back to the bytes they were read as, and only the value is encoded as
    // UTF-8. With 250 Domino users, the parts "Users: ", "DominoUsers" and "" give "Users: 250".
    return parts[0].toLatin1() + ReportGenerator::ReplacePlaceholder(name, content).toUtf8() + parts[2].toLatin1();
}

}

// Names are compared exactly, including case, so the template must use these spellings. An unknown
// name gives an empty text, and its marker disappears from the report without an error.
QString ReportGenerator::ReplacePlaceholder(const QString& name, const ReportContent& content)
{
    const CSizingInputs& inputs = content.inputs;
    if (name == QLatin1String("DominoUsers"))
        return QString::number(inputs.m_nDominoUsers);
    if (name == QLatin1String("StoragePerUser"))
        return QString::number(inputs.m_nStoragePerUser);
    if (name == QLatin1String("Avalability"))
        return AvailabilityText(inputs.m_nAvailability);
    if (name == QLatin1String("RaidLevel"))
        return QStringLiteral("RAID %1").arg(inputs.m_nRaidLevel);
    if (name == QLatin1String("FrameOption"))
        return inputs.GetFormFactor();
    if (name == QLatin1String("NoCcUser"))
        return QString::number(content.totals.m_nUsers);
    if (name == QLatin1String("PostOffice"))
        return QString::number(content.totals.m_nPostOffices);
    // The factor is 1/1024 and turns megabytes into gigabytes: 1536 becomes 1.50.
    if (name == QLatin1String("Storage"))
        return FormatDouble("%.2f", double(content.totals.m_fStorageMB) * 0.0009765625);
    if (name == QLatin1String("VendorName"))
        return content.vendor.m_strVendorName;
    if (name == QLatin1String("eMail"))
        return content.vendor.m_strVendorEMail;
    if (name == QLatin1String("TelNum"))
        return content.vendor.m_strVendorTelephone;
    if (name == QLatin1String("VendorURL"))
        return content.vendor.m_strVendorURL;
    return {};
}

// The link puts the http scheme in front itself, so the vendor's address has to be stored without
// one. The same text serves as target and as caption.
QByteArray ReportGenerator::VendorLink(const QString& vendorUrl)
{
    const QByteArray url = vendorUrl.toUtf8();
    return Printf("<p><b>Or<font color = \"#FF0000\"> <A HREF=http://%s>%s</A></font></b>", url.constData(),
                  url.constData());
}

QByteArray ReportGenerator::SolutionRow(int number, const CSolution& solution, const QString& url)
{
    // These named copies own the bytes that Printf receives as plain pointers, and must live until
    // it returns.
    const QByteArray model = solution.m_strModel.toUtf8();
    const QByteArray processor = solution.m_strProcessor.toUtf8();
    const QByteArray link = url.toUtf8();
    // The arguments follow the conversions from left to right: number, model and processor, CPUs,
    // memory, storage, servers, link. A column added or moved in the markup needs the same change
    // in the argument list. A percent sign meant for the HTML is written twice.
    return Printf(
        "<TR>\t\t\t\t\t\t\t\t\t  <TD WIDTH=\"14%%\"BGCOLOR=\"#C0C0C0\"><font face=\"Arial Narrow\"><font "
        "size=-1>Solution %d</font></font></TD>\t\t\t\t\t\t\t\t\t  <TD WIDTH=\"38%%\"BGCOLOR=\"#C0C0C0\"><font "
        "face=\"Arial Narrow\"><font size=-1>%s %s</font></font></TD>\t\t\t\t\t\t\t\t\t  <TD "
        "WIDTH=\"11%%\"BGCOLOR=\"#C0C0C0\"><font face=\"Arial Narrow\"><font "
        "size=-1>%d</font></font></TD>\t\t\t\t\t\t\t\t\t  <TD WIDTH=\"10%%\"BGCOLOR=\"#C0C0C0\"><font "
        "face=\"Arial Narrow\"><font size=-1>%dMB</font></font></TD>\t\t\t\t\t\t\t\t\t  <TD "
        "WIDTH=\"9%%\"BGCOLOR=\"#C0C0C0\"><font face=\"Arial Narrow\"><font size=-1>%.2f "
        "GB</font></font></TD>\t\t\t\t\t\t\t\t\t  <TD WIDTH=\"8%%\"BGCOLOR=\"#C0C0C0\"><font face=\"Arial "
        "Narrow\"><font size=-1>%d</font></font></TD>\t\t\t\t\t\t\t\t\t  <TD "
        "WIDTH=\"10%%\"BGCOLOR=\"#C0C0C0\"><font face=\"Arial Narrow\"><font size=-1><A "
        "HREF=%s>Configure</font></font></A></TD>\t\t\t\t\t\t\t\t\t  </TR>",
        number, model.constData(), processor.constData(), solution.m_nNumCPUs, solution.m_nMemoryMB,
        solution.m_dStorageGB, solution.m_nNumServers, link.constData());
}

std::optional<QByteArray> ReportGenerator::Fill(const QString& templatePath, const ReportContent& content)
{
    LineReader reader;
    if (!reader.Open(templatePath))
        return std::nullopt;
    QByteArray report;
    QByteArray line;
    while (reader.ReadLine(line)) {
        // Tested first, so a line holding both markers is treated as a placeholder line and brings
        // no solution rows.
        if (line.contains("@@")) {
            report += PlaceholderLine(line, content);
        } else if (line.contains("!!")) {
            // The marker line itself is dropped. Each row brings its own line end, and continue
            // skips the common one below: two solutions add two lines with no blank line after
            // them, and an empty list adds nothing.
            int number = 1;
            for (const CSolution& solution : content.solutions)
                report += SolutionRow(number++, solution, BuildConfiguratorUrl(solution)) + LineEnd;
            continue;
        } else {
            report += line;
        }
        report += LineEnd;
    }
    return report;
}

ReportGenerator::Outcome ReportGenerator::Generate(const ReportContent& content, const QString& templatePath,
                                                   const QString& reportPath)
{
    // The lambda refers to reportPath, which is enough because the writer is called before this
    // returns.
    return Generate(content, templatePath,
                    [&](const QByteArray& report) { return FileOperations::WriteReplacing(reportPath, report); });
}

ReportGenerator::Outcome ReportGenerator::Generate(const ReportContent& content, const QString& templatePath,
                                                   const Writer& write)
{
    const std::optional<QByteArray> report = Fill(templatePath, content);
    if (!report)
        return {Status::TemplateUnreadable, std::nullopt};
    // The writer returns an error or nothing, so a value here means failure.
    if (auto error = write(*report))
        return {Status::WriteFailed, error};
    return {Status::Written, std::nullopt};
}

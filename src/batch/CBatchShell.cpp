#include "batch/CBatchShell.h"

#include "answers/VisibleText.h"
#include "batch/BatchExitCode.h"
#include "batch/PasswordSource.h"
#include "configurator/ConfiguratorChecker.h"
#include "platform/DataFiles.h"
#include "platform/FileOperations.h"
#include "platform/IntegerField.h"
#include "platform/ProgressService.h"
#include "postoffice/CPostOffice.h"
#include "postoffice/CPostOfficeReader.h"
#include "postoffice/CPostOfficeSelection.h"
#include "postoffice/CPostOfficeTotals.h"
#include "postoffice/ParsingProgress.h"
#include "postoffice/PasswordMemory.h"
#include "postoffice/PostOfficeGlobals.h"
#include "report/ReportGenerator.h"
#include "settings/CVendorInfo.h"
#include "settings/SettingsGlobals.h"
#include "sizing/CSizingInputs.h"
#include "sizing/PerfDataFile.h"
#include "sizing/SizingGlobals.h"
#include "sizing/SolutionComputation.h"
#include "sizing/SolutionLine.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

// ComputeSolutions needs a progress object, and this run has nothing to show one on.
class NoProgress : public ProgressService {
public:
    void Start() override {}
    void SetProgress(int) override {}
    void Finish() override {}
};

class NoParsingProgress : public ParsingProgress {
public:
    void Show() override {}
    void SetStatusText(const QString&) override {}
    void SetProgress(int) override {}
    void Close() override {}
};

// A message's own line breaks stay, as its message box shows them (a file error has two lines).
void PrintError(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = VisibleText(line);
    std::fputs((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8().constData(), stderr);
    std::fflush(stderr);
}

}

CBatchShell::CBatchShell(const Request& request)
    : m_request(request)
{
}

void CBatchShell::RunSession()
{
    g_bAutoDetect = m_request.answers.m_bAutoDetect;
    if ((g_bAutoDetect && !ReadPostOffices()) || !DominoUsersInRange()) {
        m_nExitCode = BatchCommand::BadInput;
        return;
    }
    m_request.answers.ApplyTo(*g_pSizingInputs, *g_pTotals);
    if (!m_request.configuratorCheck)
        g_bConfiguratorCheck = 0;

    NoProgress progress;
    const QString dataDir = DataFiles::DataDirectory();
    const int found = ComputeSolutions(*g_pSizingInputs, dataDir, g_nMaxServerUsers, g_bConfiguratorCheck,
                                       ConfiguratorChecker(), progress);
    g_pSizingInputs->m_bChanged = 0;
    // The computation ends with its last answer; checks still in flight then
    // (beyond the tenth solution, or after an unreachable configurator) were
    // taken down with it. What they left for deletion goes now, as this run
    // has no event loop after the computation's.
    if (m_request.configuratorCheck)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!found) {
        // Performance data that cannot be read is a broken installation, not a site that nothing fits.
        PerfDataFile data;
        const bool readable = data.Open(DataFiles::FindInDirectory(dataDir, QStringLiteral("PerfData.txt")));
        m_nExitCode = readable ? BatchCommand::NoSolution : BatchCommand::FilesMissing;
        return;
    }
    CSolutionArray& solutions = g_pSizingInputs->m_solutions;
    const int count = solutions.m_nCount;
    for (int i = 0; i < count; ++i)
        std::printf("%d. %s\n", i + 1, SolutionLine(solutions.ElementAt(i)).toUtf8().constData());
    std::fflush(stdout);
    m_nExitCode = m_request.configuratorCheck && !g_bConfiguratorCheck ? BatchCommand::Unchecked
                                                                        : BatchCommand::Sized;
    if (!m_request.reportPath.isEmpty())
        WriteReport();
}

bool CBatchShell::ReadPostOffices()
{
    NoParsingProgress progress;
    for (const CAnswers::PostOffice& po : std::as_const(m_request.answers.m_postOffices)) {
        const auto fault = [&](const QString& message) {
            PrintError(QStringLiteral("%1:%2: [%3] %4: %5")
                           .arg(m_request.answersPath)
                           .arg(po.m_nLine)
                           .arg(po.m_strSection, po.m_strName, message));
            return false;
        };
        if (g_pPostOffices->IsSelected(po.m_strName))
            return fault(QStringLiteral("The Post Office \"%1\" already in list").arg(po.m_strName));
        QString error;
        std::optional<QString> password = po.m_strPasswordFile.isEmpty()
            ? PasswordSource::FromStandardInput(
                  VisibleText(QStringLiteral("Password for post office %1: ").arg(po.m_strName)), error)
            : PasswordSource::FromFile(po.m_strPasswordFile, error);
        if (!password)
            return fault(error);
        CPostOfficeReader reader(po.m_strLocation, po.m_strName, *password);
        const int result = reader.Read(progress);
        // The reader has let its copy go, so this wipe overwrites the text itself.
        PasswordMemory::Wipe(*password);
        if (result != 0 || reader.m_nStatus != CPostOfficeReader::Success)
            return fault(CPostOfficeReader::StatusMessage(reader.m_nStatus));
        g_pTotals->m_nUsers += reader.m_nUsers;
        g_pTotals->m_fStorageMB += reader.m_fStorageMB;
        g_pTotals->m_nPostOffices += reader.m_nPostOffices;
        g_pPostOffices->AddSelected(std::make_unique<CPostOffice>(po.m_strLocation, po.m_strName, reader.m_nUsers,
                                                                  reader.m_fStorageMB, reader.m_nPostOffices));
    }
    return true;
}

bool CBatchShell::DominoUsersInRange()
{
    // A given count, and the offline users it is preset from, are checked where they stand.
    if (m_request.answers.m_nDominoUsers || !m_request.answers.m_bAutoDetect)
        return true;
    // Without a given count the cc:Mail total stands in for it, so the total has to meet the same
    // limits: 1 and 10000 pass, 0 and 10001 do not.
    const int users = g_pTotals->m_nUsers;
    if (users >= 1 && users <= 10000)
        return true;
    PrintError(QStringLiteral("%1: Domino Users: %2 (the cc:Mail user total, %3, is taken when the key is left out; "
                              "set it in [Domino Install])")
                   .arg(m_request.answersPath, IntegerField::OutOfRangeMessage(1, 10000))
                   .arg(users));
    return false;
}

void CBatchShell::WriteReport()
{
    CSolutionArray& solutions = g_pSizingInputs->m_solutions;
    QList<CSolution> chosen;
    // With numbers 1 and 3 requested, the indexes 0 and 2 are taken; the report keeps the order of
    // the list.
    for (int i = 0; i < solutions.m_nCount; ++i) {
        if (m_request.solutionNumbers.isEmpty() || m_request.solutionNumbers.contains(i + 1))
            chosen << solutions.ElementAt(i);
    }
    // The numbers ascend, so the last is the largest and one comparison covers them all. Asking
    // for 2 and 7 of five solutions is refused whole, although 2 exists. The test for an empty
    // list must come first, since last() needs an element.
    if (!m_request.solutionNumbers.isEmpty() && m_request.solutionNumbers.last() > solutions.m_nCount) {
        PrintError(QStringLiteral("tessaline-sizer: --solutions: there is no solution %1; the solutions are 1 to %2; "
                                  "no report was written")
                       .arg(m_request.solutionNumbers.last())
                       .arg(solutions.m_nCount));
        m_nExitCode = BatchCommand::BadInput;
        return;
    }

    const QString dataDir = DataFiles::DataDirectory();
    const ReportContent content{*g_pSizingInputs, *g_pTotals, *g_pVendorInfo, chosen};
    const ReportGenerator::Outcome outcome = ReportGenerator::Generate(
        content, DataFiles::FindInDirectory(dataDir, QStringLiteral("ReportTemp.htm")), m_request.reportPath);
    std::optional<FileError> error = outcome.error;
    // Handled apart from other errors because it has its own message; returning here also keeps
    // the logo from being copied without a report.
    if (outcome.status == ReportGenerator::Status::TemplateUnreadable) {
        PrintError(QStringLiteral("Unable to open report template file"));
        m_nExitCode = BatchCommand::FilesMissing;
        return;
    }
    // The report finds its logo beside it under the name the template uses.
    if (!error)
        error = FileOperations::CopyReplacing(DataFiles::FindInDirectory(dataDir, QStringLiteral("qv_logo.gif")),
                                              QFileInfo(m_request.reportPath).absolutePath()
                                                  + QStringLiteral("/qv_logo.gif"));
    // Holds either the error from generating the report or the one from copying the logo; in the
    // second case the report itself has already been generated.
    if (error) {
        PrintError(QStringLiteral("tessaline-sizer: ") + error->Text());
        m_nExitCode = BatchCommand::FilesMissing;
    }
}

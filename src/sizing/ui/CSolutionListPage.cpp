/*
 * Runs the wizard page that lists the computed solutions and turns the checked ones into a report.
 * Arriving on the page recomputes the list if the answers have changed, and row i of the list then
 * stands for element i of g_pSizingInputs->m_solutions, a match that the report and the
 * configurator link both rely on. Checking lines enables Generate; a written report enables View,
 * Mail and Save until the number of checked lines changes. g_nCheckedSolutions remembers that
 * number between signals, and g_bReportSaved decides whether a new report first offers to save the
 * previous one.
 */
#include "sizing/ui/CSolutionListPage.h"

#include "answers/CAnswers.h"
#include "answers/CAnswersFile.h"
#include "configurator/BuildConfiguratorUrl.h"
#include "configurator/ConfiguratorChecker.h"
#include "platform/DataFiles.h"
#include "platform/FileOperations.h"
#include "platform/MessageBoxService.h"
#include "platform/SaveFileService.h"
#include "platform/ShellAssociation.h"
#include "postoffice/PostOfficeGlobals.h"
#include "report/CMailMessage.h"
#include "report/ReportGenerator.h"
#include "report/ReportGlobals.h"
#include "report/ReportWorkspace.h"
#include "settings/SettingsGlobals.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"
#include "sizing/SolutionComputation.h"
#include "sizing/SolutionLine.h"
#include "sizing/ui/CSizerProgressDlg.h"
#include "wizard/WizardFrame.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

#include <cerrno>

namespace {

const QString BrowserProblem =
    QStringLiteral(" The program have problem working with your browser\nPlease check with your browser installation");

}

// The report workspace is prepared with the page, at start, even though the
// page's window is only made when the user gets there: the computation reads
// the data directory that it records.
CSolutionListPage::CSolutionListPage()
    : CWizardPage(Layout())
{
    // The error is held back until the paths are set: they are recorded whenever a temporary
    // directory exists, even if preparing reported a failure. Without a directory both stay empty.
    const std::optional<FileError> error = ReportWorkspace::Prepare(DataFiles::DataDirectory());
    if (!g_strTempDir.isEmpty()) {
        m_strReportPath = ReportWorkspace::ReportPath();
        m_strTemplatePath = ReportWorkspace::TemplatePath();
    }
    if (error)
        ReportFileError(*error);
}

// Defined here, where CSizerProgressDlg is a complete type, which the unique_ptr m_pProgress needs
// in order to delete it.
CSolutionListPage::~CSolutionListPage() = default;

// Called while the base class is still being constructed, so it must not use any member of the
// page.
DialogTemplate CSolutionListPage::Layout()
{
    using K = ControlKind;
    return {144, 277, 160, QStringLiteral("Solution List"),
            {
                {K::GroupBox, -1, 13, 14, 197, 126, QStringLiteral("Solution List")},
                {K::CheckList, SolutionListId, 21, 25, 185, 111, {}},
                {K::Button, GenerateId, 213, 22, 51, 18, QStringLiteral("&Generate Report"),
                 ControlStyle::Disabled | ControlStyle::Wrap},
                {K::Button, MailId, 214, 49, 50, 14, QStringLiteral("&Mail Report"), ControlStyle::Disabled},
                {K::Button, ViewId, 214, 81, 50, 14, QStringLiteral("&View Report"), ControlStyle::Disabled},
                {K::Button, SaveId, 214, 114, 50, 14, QStringLiteral("&Save Report"), ControlStyle::Disabled},
            }};
}

// Must have run before FillSolutionList, which uses the list and the buttons without a null check.
void CSolutionListPage::OnInitDialog()
{
    m_solutionList = ControlAs<QListWidget>(SolutionListId);
    m_solutionList->setObjectName(QStringLiteral("solutionList"));
    m_solutionList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_solutionList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_btnGenerate = ControlAs<QPushButton>(GenerateId);
    m_btnSave = ControlAs<QPushButton>(SaveId);
    m_btnMail = ControlAs<QPushButton>(MailId);
    m_btnView = ControlAs<QPushButton>(ViewId);
    DisableReportButtons();

    // A check box toggled by mouse or space changes the item; a click elsewhere
    // changes the selection. Either may change the count of checked lines.
    connect(m_solutionList, &QListWidget::itemChanged, this, [this] { UpdateReportButtons(); });
    connect(m_solutionList, &QListWidget::itemSelectionChanged, this, [this] { UpdateReportButtons(); });
    OnOpenLine(m_solutionList, [this] { ConfigureSolution(); });
    connect(m_btnGenerate, &QPushButton::clicked, this, [this] { GenerateReport(); });
    connect(m_btnSave, &QPushButton::clicked, this, [this] { SaveReport(); });
    connect(m_btnMail, &QPushButton::clicked, this, [this] { MailReport(); });
    connect(m_btnView, &QPushButton::clicked, this, [this] { ViewReport(); });
}

// With unchanged answers it returns at once, so the lines, their check marks and the enabled
// buttons survive leaving the page and coming back.
void CSolutionListPage::FillSolutionList(int bChanged)
{
    if (!bChanged)
        return;
    const int found = ComputeSolutions();
    // Every line stands for a solution of the answers as they are now: when
    // the data file could not be read, the lines and the report of the
    // previous answers go as well.
    m_solutionList->clear();
    // Must go back to 0 along with the lines. If 1 were left over from the old list, checking one
    // new line would count 1 again, look like no change, and leave Generate disabled.
    g_nCheckedSolutions = 0;
    if (found == 1) {
        CSolutionArray& solutions = g_pSizingInputs->m_solutions;
        const int count = solutions.m_nCount;
        for (int i = 0; i < count; ++i) {
            // The line is set up before it joins the list, so giving it a check state sends no
            // itemChanged. From addItem on the list owns it.
            auto* line = new QListWidgetItem(SolutionLine(solutions.ElementAt(i)));
            line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
            line->setCheckState(Qt::Unchecked);
            m_solutionList->addItem(line);
        }
    }
    DisableReportButtons();
    // Cleared whatever the computation returned, so arriving again with the same answers does not
    // run it again.
    g_pSizingInputs->m_bChanged = 0;
}

void CSolutionListPage::OnArrive(bool /*newRoad*/)
{
    if (WizardFrame* frame = Frame())
        frame->EnableNext(0);
    FillSolutionList(g_pSizingInputs->m_bChanged);
}

int CSolutionListPage::ComputeSolutions()
{
    // One window for every computation of the page: made once, then only shown and hidden.
    if (!m_pProgress)
        m_pProgress = std::make_unique<CSizerProgressDlg>();
    CSizerProgressDlg& progress = *m_pProgress;
    const ComputationHooks hooks{
        [this] { m_solutionList->clear(); },
        [this] { DisableReportButtons(); },
        [this] {
            // The process ends without the shutdown clean-up: the workspace goes now.
            ReportWorkspace::Remove();
            if (WizardFrame* frame = Frame())
                frame->Close();
        },
    };
    // The leading :: is needed because the member of the same name hides the free function.
    // g_bConfiguratorCheck goes in by reference, so a check turned off during this computation
    // stays off for the next one.
    return ::ComputeSolutions(*g_pSizingInputs, g_strDataDir, g_nMaxServerUsers, g_bConfiguratorCheck,
                              ConfiguratorChecker(), progress, hooks);
}

void CSolutionListPage::DisableReportButtons()
{
    for (QPushButton* button : {m_btnMail, m_btnView, m_btnSave, m_btnGenerate})
        button->setEnabled(false);
}

// Returns copies in list order, taking each row number as the index into m_solutions.
QList<CSolution> CSolutionListPage::CheckedSolutions() const
{
    QList<CSolution> checked;
    for (int i = 0; i < m_solutionList->count(); ++i) {
        if (m_solutionList->item(i)->checkState() != Qt::Unchecked)
            checked << g_pSizingInputs->m_solutions.ElementAt(i);
    }
    return checked;
}

QString CSolutionListPage::ReplacePlaceholder(const QString& name) const
{
    // The list of solutions is left empty here, so the replacement does not depend on which lines
    // are checked.
    return ReportGenerator::ReplacePlaceholder(name, {*g_pSizingInputs, *g_pTotals, *g_pVendorInfo, {}});
}

void CSolutionListPage::GenerateReport()
{
    // The question comes up while the last report is unsaved. Generation goes on after either
    // answer, and also when the file dialog is cancelled.
    if (g_bReportSaved != 1
        && MessageBox(QStringLiteral("Do you like to save previous configuration?"), MessageButtons::YesNo)
            == MessageResult::Yes)
        SaveReport();

    const ReportContent content{*g_pSizingInputs, *g_pTotals, *g_pVendorInfo, CheckedSolutions()};
    const ReportGenerator::Outcome outcome = ReportGenerator::Generate(content, m_strTemplatePath, ReportWorkspace::WriteReport);
    switch (outcome.status) {
    case ReportGenerator::Status::TemplateUnreadable:
        MessageBox(QStringLiteral("Unable to open report template file"));
        return;
    case ReportGenerator::Status::WriteFailed:
        ReportFileError(*outcome.error);
        return;
    case ReportGenerator::Status::Written:
        break;
    }
    // Reached after a successful write; the failures above return with the flag and the buttons as
    // they were.
    g_bReportSaved = 0;
    // Keeps the answers as they were when this report was written, so that SaveReport stores the
    // ones that belong to it.
    m_reportAnswers = CAnswers::FromSession(*g_pSizingInputs, *g_pTotals, g_bAutoDetect, *g_pPostOffices);
    m_btnMail->setEnabled(true);
    m_btnView->setEnabled(true);
    m_btnSave->setEnabled(true);
    // Stays disabled until UpdateReportButtons sees a different count.
    m_btnGenerate->setEnabled(false);
}

void CSolutionListPage::UpdateReportButtons()
{
    int count = 0;
    for (int i = 0; i < m_solutionList->count(); ++i) {
        if (m_solutionList->item(i)->checkState() == Qt::Checked)
            ++count;
    }
    // A mere change of selection ends here and leaves a finished report available. With 2 lines
    // checked, unchecking one gives 1: Generate is enabled, and Mail, View and Save go off because
    // the report no longer matches the list.
    if (count == g_nCheckedSolutions)
        return;
    m_btnGenerate->setEnabled(count > 0);
    if (m_btnSave->isEnabled()) {
        m_btnMail->setEnabled(false);
        m_btnView->setEnabled(false);
        m_btnSave->setEnabled(false);
    }
    g_nCheckedSolutions = count;
}

// Copies the report to the chosen name and puts its companions in the same folder: saving as
// plan.v2.html adds qv_logo.gif and plan.v2.answers.ini.
void CSolutionListPage::SaveReport()
{
    const std::optional<QString> path =
        AskSaveFileName({QStringLiteral("HTML Files (*.html)"), QStringLiteral("html")});
    if (!path)
        return;
    if (auto error = FileOperations::CopyReplacing(m_strReportPath, *path)) {
        ReportFileError(*error);
        return;
    }
    // Set as soon as the report itself is copied; a failure with the logo or the answers is
    // reported but does not undo it.
    g_bReportSaved = 1;

    // The saved report finds its logo beside it under the name the template uses,
    // in its own folder, even one whose name ends in a blank.
    const QFileInfo saved(*path);
    for (const QString& file : std::as_const(g_tempFiles)) {
        if (!file.contains(QLatin1String(".gif")))
            continue;
        if (auto error = FileOperations::CopyReplacing(file, saved.absolutePath() + QStringLiteral("/qv_logo.gif"))) {
            ReportFileError(*error);
            return;
        }
    }

    // The report's answers beside it, so that --answers sizes it again.
    if (auto error = CAnswersFile::Write(saved.absolutePath() + QLatin1Char('/') + saved.completeBaseName()
                                             + QStringLiteral(".answers.ini"),
                                         m_reportAnswers))
        ReportFileError(*error);
}

void CSolutionListPage::ViewReport()
{
    const ShellAssociation browser = ShellAssociation::ForFile(m_strReportPath);
    // Tested first to give a missing association its own message; other errors and a failed start
    // share the one below.
    if (browser.Error() == ShellAssociation::NoAssociation) {
        MessageBox(QStringLiteral("Unable to locate web browser"));
        return;
    }
    if (browser.Error() != 0 || !browser.Open(m_strReportPath))
        MessageBox(BrowserProblem);
}

// Opens the configurator link of the current line, whether or not that line is checked.
void CSolutionListPage::ConfigureSolution()
{
    const int index = m_solutionList->currentRow();
    if (index < 0)
        return;
    const QString url = BuildConfiguratorUrl(g_pSizingInputs->m_solutions.ElementAt(index));

    // With an empty directory the probe's path would become "/test.html", in the root of the file
    // system.
    if (g_strTempDir.isEmpty()) {
        ReportFileError(FileError(ReportWorkspace::TempRoot(), ENOENT));
        return;
    }
    // The link is no file whose type could be looked up, so an empty .html file serves to find the
    // program that opens such pages.
    const QString probe = g_strTempDir + QStringLiteral("/test.html");
    if (auto error = ReportWorkspace::CreateEmpty(probe)) {
        ReportFileError(*error);
        return;
    }
    const ShellAssociation browser = ShellAssociation::ForFile(probe);
    // Removed right after the lookup, ahead of the returns below, so that no outcome leaves it
    // behind.
    ReportWorkspace::RemoveFile(probe);
    if (browser.Error() == ShellAssociation::NoAssociation) {
        MessageBox(QStringLiteral("The program is unable to locate web browser"));
        return;
    }
    if (browser.Error() != 0 || !browser.Open(url))
        MessageBox(BrowserProblem);
}

void CSolutionListPage::MailReport()
{
    CMailMessage::MailReport(g_tempFiles);
}

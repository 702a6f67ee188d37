#include "sizing/ui/CSolutionListPage.h"

#include "configurator/ConfiguratorChecker.h"

#include "wizard/ui/CWizardDlg.h"
#include "platform/DataFiles.h"
#include "sizing/ui/CSizerProgressDlg.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"
#include "sizing/SolutionComputation.h"
#include "sizing/SolutionLine.h"

#include <QListWidget>
#include <QPushButton>

CSolutionListPage::CSolutionListPage()
    : CWizardPage(Layout())
{
}

DialogTemplate CSolutionListPage::Layout()
{
    using K = ControlKind;
    return {144, 277, 160, QStringLiteral("Solution List"),
            {
                {K::GroupBox, -1, 13, 14, 197, 126, QStringLiteral("Solution List")},
                {K::CheckList, 1028, 21, 25, 185, 111, {}},
                {K::Button, 1024, 213, 22, 51, 18, QStringLiteral("&Generate Report"),
                 ControlStyle::Disabled | ControlStyle::Wrap},
                {K::Button, 3, 214, 49, 50, 14, QStringLiteral("&Mail Report"), ControlStyle::Disabled},
                {K::Button, 4, 214, 81, 50, 14, QStringLiteral("&View Report"), ControlStyle::Disabled},
                {K::Button, 1025, 214, 114, 50, 14, QStringLiteral("&Save Report"), ControlStyle::Disabled},
            }};
}

void CSolutionListPage::OnInitDialog()
{
    m_solutionList = ControlAs<QListWidget>(1028);
    m_solutionList->setObjectName(QStringLiteral("solutionList"));
    m_solutionList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_solutionList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_btnGenerate = ControlAs<QPushButton>(1024);
    m_btnSave = ControlAs<QPushButton>(1025);
    m_btnMail = ControlAs<QPushButton>(3);
    m_btnView = ControlAs<QPushButton>(4);
}

void CSolutionListPage::FillSolutionList(int bChanged)
{
    if (!bChanged)
        return;
    if (ComputeSolutions() == 1) {
        m_solutionList->clear();
        g_nCheckedSolutions = 0;
        CSolutionArray& solutions = g_pSizingInputs->m_solutions;
        const int count = solutions.m_nCount;
        for (int i = 0; i < count; ++i) {
            auto* line = new QListWidgetItem(SolutionLine(solutions.ElementAt(i)));
            line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
            line->setCheckState(Qt::Unchecked);
            m_solutionList->addItem(line);
        }
        DisableReportButtons();
    }
    g_pSizingInputs->m_bChanged = 0;
}

int CSolutionListPage::ComputeSolutions()
{
    CSizerProgressDlg progress;
    const ComputationHooks hooks{
        [this] { m_solutionList->clear(); },
        [this] { DisableReportButtons(); },
        [this] {
            if (CWizardDlg* frame = Frame())
                frame->reject();
        },
    };
    return ::ComputeSolutions(*g_pSizingInputs, DataFiles::DataDirectory(), g_nMaxServerUsers, g_bConfiguratorCheck,
                              ConfiguratorChecker(), progress, hooks);
}

void CSolutionListPage::DisableReportButtons()
{
    for (QPushButton* button : {m_btnMail, m_btnView, m_btnSave, m_btnGenerate})
        button->setEnabled(false);
}

/*
 * Describes a wizard page with a check list of solutions beside four report buttons, and binds its
 * controls to members. Layout hands the template to the base class, and OnInitDialog later looks
 * the controls up by id, so code using those pointers must run after it.
 */
#include "sizing/CSolutionListPage.h"

#include <QListWidget>
#include <QPushButton>

CSolutionListPage::CSolutionListPage()
    : CWizardPage(Layout())
{
}

// Evaluated as the base constructor's argument, before the page's own members exist, so it must
// not read them.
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
    // The ids and widget types here must stay in step with the entries in Layout.
    m_solutionList = ControlAs<QListWidget>(1028);
    m_solutionList->setObjectName(QStringLiteral("solutionList"));
    m_solutionList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_solutionList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_btnGenerate = ControlAs<QPushButton>(1024);
    m_btnSave = ControlAs<QPushButton>(1025);
    m_btnMail = ControlAs<QPushButton>(3);
    m_btnView = ControlAs<QPushButton>(4);
}

void CSolutionListPage::FillSolutionList(int /*bChanged*/)
{
    // The computation and the list lines belong to the sizing engine.
}

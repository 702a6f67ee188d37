/*
 * Builds a solution list page on a fresh session and drives it with simulated mouse and key
 * events, so the widgets' own state decides what each action does. The data file and profile entry
 * are written before the session starts, the session's values are set before the page exists, and
 * the list is filled once the page is shown. The row methods find their click points from the
 * list's current layout.
 */
#include "ReportPageFixture.h"

#include "settings/SizerProfile.h"

#include "postoffice/CPostOfficeTotals.h"
#include "postoffice/PostOfficeGlobals.h"
#include "report/ReportWorkspace.h"
#include "session/CSizerApp.h"
#include "session/Session.h"
#include "settings/CVendorInfo.h"
#include "settings/SettingsGlobals.h"
#include "sizing/CSizingInputs.h"
#include "sizing/SizingGlobals.h"
#include "sizing/ui/CSolutionListPage.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

ReportPageFixture::ReportPageFixture()
{
    ResetSession();
    m_home.CopyShippedData({QStringLiteral("ReportTemp.htm"), QStringLiteral("qv_logo.gif")});
    QFile data(m_home.WorkDir() + QStringLiteral("/PerfData.txt"));
    if (data.open(QIODevice::WriteOnly)) {
        // Writes one line per model; for 'A' it is "1000,Model A,CPU A,2,0,2,TA|RA".
        for (char model = 'A'; model <= 'E'; ++model)
            data.write(QByteArray("1000,Model ") + model + ",CPU " + model + ",2,0,2,T" + model + "|R" + model + "\n");
    }
    // Closing flushes the buffered lines, so the whole file is on disk before StartSession runs.
    data.close();
    theApp.WriteProfileString(SizerProfile::ConfiguratorSection, SizerProfile::ConfiguratorURLKey,
                              QStringLiteral("http://configurator.test/c?"));
    StartSession();
    // These calls go through the session's global pointers, so they have to follow StartSession.
    g_pSizingInputs->SetDominoUsers(500);
    g_pTotals->m_nUsers = 480;
    g_pVendorInfo =
        new CVendorInfo(QStringLiteral("Vendor"), QStringLiteral("sales@vendor.example"), QStringLiteral("555-0100"),
                        QStringLiteral("www.vendor.example"), QStringLiteral("555-0101"));
    g_nMaxServerUsers = 1000;
    g_bConfiguratorCheck = 0;

    m_parent = std::make_unique<QWidget>();
    m_page = new CSolutionListPage;
    // The parent widget owns the page from here on; m_page is a plain pointer that dies with
    // m_parent and must not be deleted separately.
    m_page->setParent(m_parent.get());
    m_page->Create(m_parent.get());
    m_parent->resize(700, 500);
    m_page->show();
    m_parent->show();
    // Clicks and item rectangles depend on a page that has been laid out. A page that is not
    // exposed in time only gives a warning, and construction goes on.
    if (!QTest::qWaitForWindowExposed(m_parent.get()))
        qWarning("ReportPageFixture: the page was not shown");
    m_page->FillSolutionList(1);
}

ReportPageFixture::~ReportPageFixture()
{
    // The page goes first, while the session it was built on still exists. The members are
    // destroyed after this body, m_home last, so the temporary directories and environment are
    // still in place during the cleanup.
    m_parent.reset();
    ReportWorkspace::Remove();
    ResetSession();
}

// Asks the style where it draws the check mark, using an option that describes the row with both a
// mark and text. The result is in viewport coordinates, which is why the clicks are sent to the
// viewport and not to the list.
QPoint ReportPageFixture::CheckBoxCentre(int row) const
{
    QListWidget* list = m_page->m_solutionList;
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(list->item(row));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = list->item(row)->text();
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list).center();
}

bool ReportPageFixture::Check(int row)
{
    QListWidget* list = m_page->m_solutionList;
    const Qt::CheckState before = list->item(row)->checkState();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, CheckBoxCentre(row));
    return list->item(row)->checkState() != before;
}

void ReportPageFixture::ClickLine(int row)
{
    QListWidget* list = m_page->m_solutionList;
    const QRect line = list->visualItemRect(list->item(row));
    // Half the width lands away from the check box: a line starting at 0 and 600 wide is clicked
    // at x = 300.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(line.left() + line.width() / 2, line.center().y()));
}

void ReportPageFixture::SpaceOn(int row)
{
    QListWidget* list = m_page->m_solutionList;
    list->setFocus();
    // The space key acts on the list's current item, so the row is made current before the key is
    // sent.
    list->setCurrentRow(row);
    QTest::keyClick(list, Qt::Key_Space);
}

void ReportPageFixture::DoubleClickLine(int row)
{
    QListWidget* list = m_page->m_solutionList;
    const QRect line = list->visualItemRect(list->item(row));
    const QPoint at(line.left() + line.width() / 2, line.center().y());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

bool ReportPageFixture::Press(int buttonId)
{
    // The result is used unchecked, so buttonId has to belong to a push button on the page.
    auto* button = m_page->ControlAs<QPushButton>(buttonId);
    if (!button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

QString ReportPageFixture::ButtonStates() const
{
    QString states;
    // The order of this list fixes the digits: "1001" means Generate and Save are enabled while
    // Mail and View are not.
    for (QPushButton* button : {m_page->m_btnGenerate, m_page->m_btnMail, m_page->m_btnView, m_page->m_btnSave})
        states += button->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return states;
}

QByteArray ReportPageFixture::Report() const
{
    QFile report(m_page->m_strReportPath);
    // A report that cannot be opened and an empty one both give empty bytes.
    return report.open(QIODevice::ReadOnly) ? report.readAll() : QByteArray();
}

/*
 * Runs the wizard window: builds the frame's controls, keeps the table of pages and moves between
 * them. Pages are added before the window first appears; that first showing sets m_bInitialised
 * and brings up the first page. Next reads the current page's fields, asks whether it may be left,
 * lets it act on its answers, and only then picks the following enabled page, shows it and tells
 * it of its arrival. Back skips disabled pages too, but runs none of those hooks. Every way out
 * detaches the pages, because the frame does not own them.
 */
#include "wizard/ui/CWizardDlg.h"

#include "wizard/ui/CGradientTitle.h"
#include "session/CSizerApp.h"
#include "wizard/ui/CWizardPage.h"
#include "wizard/WizardPages.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/ui/StoredPixmap.h"

#include <QApplication>
#include <QIcon>
#include <QPushButton>
#include <QShortcut>

namespace {

// The help command that asks for one topic by its context number.
constexpr quint32 HelpContextCommand = 0x0001;

DialogTemplate FrameLayout()
{
    using K = ControlKind;
    return {CWizardDlg::DialogId, 370, 202,
            QStringLiteral("Orvane Tessaline Sizer for Migrating Lotus cc:Mail to Domino "),
            {
                {K::Picture, CWizardDlg::SidePictureId, 7, 7, 80, 151, QStringLiteral(":/images/side.pic")},
                {K::Picture, -1, 7, 169, 42, 9, QStringLiteral(":/images/logo.pic"), ControlStyle::None,
                 QStringLiteral("Orvane")},
                {K::Custom, CWizardDlg::TitleId, 91, 7, 260, 13, {}},
                {K::Placeholder, CWizardDlg::PageAreaId, 91, 23, 277, 149, {}},
                {K::EtchedLine, CWizardDlg::SeparatorId, 69, 173, 299, 1, {}},
                {K::Button, CWizardDlg::BackId, 79, 180, 50, 14, QStringLiteral("<< &Back"), ControlStyle::Disabled},
                {K::DefaultButton, CWizardDlg::NextId, 135, 180, 50, 14, QStringLiteral("&Next >>")},
                {K::Button, CWizardDlg::CloseId, 190, 180, 50, 14, QStringLiteral("&Close")},
                {K::Button, CWizardDlg::HelpId, 243, 180, 50, 14, QStringLiteral("&Help")},
            }};
}

}

CWizardDlg::CWizardDlg(QWidget* parent)
    : QDialog(parent)
    , m_pTitle(new CGradientTitle)
{
    setObjectName(QStringLiteral("wizard"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    const DialogTemplate layout = FrameLayout();
    setWindowTitle(layout.caption);
    m_pTitle->setObjectName(QStringLiteral("titleBand"));
    DialogBuilder builder(this);
    // The layout lists TitleId as a Custom control, so the band is handed to the builder before
    // Build works through the table.
    builder.Adopt(TitleId, m_pTitle);
    m_controls = builder.Build(layout);
    setFixedSize(builder.DialogSize(layout));

    m_pPageArea = m_controls.value(PageAreaId);
    m_pBack = qobject_cast<QPushButton*>(m_controls.value(BackId));
    m_pNext = qobject_cast<QPushButton*>(m_controls.value(NextId));
    m_pClose = qobject_cast<QPushButton*>(m_controls.value(CloseId));
    m_pHelp = qobject_cast<QPushButton*>(m_controls.value(HelpId));
    m_pBack->setObjectName(QStringLiteral("backButton"));
    // Enter never goes back: with the focus on Back it presses Next, the default.
    m_pBack->setAutoDefault(false);
    m_pNext->setObjectName(QStringLiteral("nextButton"));
    m_pClose->setObjectName(QStringLiteral("closeButton"));
    m_pHelp->setObjectName(QStringLiteral("helpButton"));
    m_controls.value(SidePictureId)->setAccessibleName(tr("Side picture"));

    connect(m_pNext, &QPushButton::clicked, this, &CWizardDlg::OnNext);
    connect(m_pBack, &QPushButton::clicked, this, &CWizardDlg::OnBack);
    connect(m_pClose, &QPushButton::clicked, this, &CWizardDlg::reject);
    connect(m_pHelp, &QPushButton::clicked, this, &CWizardDlg::OnHelp);
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &CWizardDlg::OnHelp);
}

// The four lists share one index, so each call must append to all of them. The order of the calls
// is the page number: pages have to be added in the order of WizardPage::Index. A page starts
// enabled.
void CWizardDlg::AddPage(const QString& caption, CWizardPage* page, unsigned dialogId)
{
    m_pages.append(page);
    m_captions.append(caption);
    m_pageIds.append(dialogId);
    m_pageEnabled.append(1);
}

// A page's window is made when the page is first wanted, not all at start:
// most users never see some pages, and the first window paints sooner.
CWizardPage* CWizardDlg::Page(int index)
{
    if (index < 0 || index >= m_pages.size())
        return nullptr;
    CWizardPage* page = m_pages.at(index);
    // Before the first showing a page is returned without its window, so callers can reach it
    // early at no cost.
    if (m_bInitialised && !page->IsCreated()) {
        page->Create(this);
        page->setGeometry(m_pPageArea->geometry());
    }
    return page;
}

void CWizardDlg::setVisible(bool visible)
{
    // The pages are made when the window first appears, as the toolkit
    // initialises a dialog right before showing it.
    if (visible && !m_bInitialised) {
        // Set before OnInitDialog, because Page() makes no window until the flag is set and
        // ShowPage would then show a page without controls.
        m_bInitialised = true;
        OnInitDialog();
    }
    QDialog::setVisible(visible);
}

void CWizardDlg::OnInitDialog()
{
    // The program's icon, set once for every window, is shared: a second
    // icon of the same file would be decoded again.
    if (QApplication::windowIcon().isNull())
        setWindowIcon(QIcon(StoredPixmap::Load(QStringLiteral(":/images/app_icon.argb32"))));
    if (!m_pages.isEmpty()) {
        // m_nCurrent is still -1 here, so ShowPage finds no current page to read or hide.
        ShowPage(WizardPage::Welcome);
    }
    m_pBack->setText(QStringLiteral("<< &Back"));
    m_pNext->setText(QStringLiteral("&Next >>"));
    m_pClose->setText(QStringLiteral("&Close"));
    if (m_pages.size() <= 1)
        EnableNext(0);
}

bool CWizardDlg::ShowPage(int index)
{
    // A page whose fields fail the check stays up and m_nCurrent keeps its value. This holds for
    // Back as well as Next.
    if (CWizardPage* current = Page(m_nCurrent)) {
        if (!current->ReadFields())
            return false;
        current->hide();
    }
    m_nCurrent = index;
    CWizardPage* page = Page(index);
    if (!page)
        return false;
    page->show();
    // Typing goes into the page's field (the one that failed, if any) and Enter
    // reaches Next, rather than a frame button that kept the focus from the page before.
    if (QWidget* field = page->ArrivalFocus())
        field->setFocus(Qt::TabFocusReason);
    else
        (m_pNext->isEnabled() ? m_pNext : m_pClose)->setFocus(Qt::TabFocusReason);
    m_pTitle->SetText(m_captions.at(index));
    // SetText only schedules a paint. Painting now puts the new caption on screen before OnArrive,
    // which may compute for a while.
    m_pTitle->repaint();
    return true;
}

// Any nonzero value is stored as 1, and an index outside the table is ignored. The page on screen
// is not touched; the flag counts when Next or Back looks for a target.
void CWizardDlg::SetPageEnabled(int index, unsigned enabled)
{
    if (index >= 0 && index < m_pageEnabled.size())
        m_pageEnabled[index] = enabled ? 1 : 0;
}

void CWizardDlg::EnableNext(int enable)
{
    m_pNext->setEnabled(enable != 0);
}

// Without a parent the pages are not deleted along with the frame, which leaves them to their
// owner.
void CWizardDlg::DestroyPages()
{
    for (CWizardPage* page : std::as_const(m_pages)) {
        page->hide();
        page->setParent(nullptr);
    }
}

void CWizardDlg::OnNext()
{
    CWizardPage* current = Page(m_nCurrent);
    if (!current || !current->ReadFields() || !current->CanLeave())
        return;
    // Runs before the search for the target, since the page may enable or disable later pages
    // here.
    current->OnLeave();

    const int last = PageCount() - 1;
    if (m_nCurrent == last) {
        // Page(i) also makes the windows of pages the user never visited, so each page reads its
        // fields once more before the wizard closes.
        for (int i = 0; i < PageCount(); ++i)
            Page(i)->ReadFields();
        DestroyPages();
        done(QDialog::Accepted);
        return;
    }

    int target = m_nCurrent + 1;
    // With page 2 disabled, Next on page 1 tries 2 and stops at 3.
    while (target < PageCount() && !m_pageEnabled.at(target))
        ++target;
    // A page not left before has no entry, so -1 makes the road new. Going from 1 to 3, back, and
    // to 3 again gives false; going from 1 to 2 after that gives true.
    const bool newRoad = m_followers.value(m_nCurrent, -1) != target;
    m_followers.insert(m_nCurrent, target);
    if (ShowPage(target))
        Page(target)->OnArrive(newRoad);
    m_pBack->setEnabled(true);
}

void CWizardDlg::OnBack()
{
    // The page being left may have switched Next off.
    EnableNext(1);
    if (m_nCurrent > 0) {
        int target = m_nCurrent - 1;
        // Stops at page 0 even if that page is disabled.
        while (target > 0 && !m_pageEnabled.at(target))
            --target;
        ShowPage(target);
    }
    if (m_nCurrent <= 0)
        m_pBack->setEnabled(false);
}

void CWizardDlg::OnHelp()
{
    // The topic number is 0x20000 plus the dialog's id: 133 is 0x85, which gives 0x20085.
    theApp.WinHelp(0x20000 + DialogId, HelpContextCommand);
}

void CWizardDlg::reject()
{
    // Escape and the window's close button also end in reject(), so the pages are detached on
    // those ways too.
    DestroyPages();
    QDialog::reject();
}

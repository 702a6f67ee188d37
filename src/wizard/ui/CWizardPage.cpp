/*
 * Builds a page's controls from its dialog table, reads its fields and decides where the keyboard
 * focus goes. Create fills m_controls, so looking up a control before it gives null. ReadFields
 * keeps the field that failed, and ArrivalFocus prefers it until the next read replaces it.
 */
#include "wizard/ui/CWizardPage.h"

#include "wizard/WizardFrame.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>

CWizardPage::CWizardPage(DialogTemplate dialog)
    : m_dialog(std::move(dialog))
{
    setObjectName(QStringLiteral("page%1").arg(m_dialog.id));
    setAccessibleName(m_dialog.caption);
}

void CWizardPage::Create(QWidget* parent)
{
    m_bCreated = true;
    hide();
    setParent(parent);
    DialogBuilder builder(this);
    resize(builder.DialogSize(m_dialog));
    m_controls = builder.Build(m_dialog);
    OnInitDialog();
}

bool CWizardPage::ReadFields()
{
    DataExchange dx;
    DoDataExchange(dx);
    m_pFailedField = dx.FailedField();
    return !dx.Failed();
}

QWidget* CWizardPage::ArrivalFocus() const
{
    return m_pFailedField ? m_pFailedField.data() : FirstField();
}

QWidget* CWizardPage::FirstField() const
{
    // The focus chain is a ring through the whole window, so the walk ends on leaving the page or
    // coming round to it. isVisibleTo ignores that the page itself may still be hidden.
    for (QWidget* w = nextInFocusChain(); w != this && isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QPushButton*>(w))
            return w;
    }
    return nullptr;
}

int CWizardPage::RunDialog(QDialog& dialog)
{
    // A QPointer, because the focused widget may be deleted while the dialog runs.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const int result = dialog.exec();
    QWidget* frame = window();
    if (frame->isVisible()) {
        frame->activateWindow();
        if (focus && focus->window() == frame)
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return result;
}

void CWizardPage::OnOpenLine(QListWidget* list, std::function<void()> open)
{
    connect(list, &QListWidget::itemDoubleClicked, this, [open] { open(); });
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Return), list);
    // Limits the key to the list that has the focus.
    shortcut->setContext(Qt::WidgetShortcut);
    connect(shortcut, &QShortcut::activated, this, [list, open] {
        if (list->currentItem())
            open();
    });
}

void CWizardPage::FocusControl(int id)
{
    QWidget* control = Control(id);
    if (!control)
        return;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
}

WizardFrame* CWizardPage::Frame() const
{
    // WizardFrame is no QObject, so qobject_cast cannot reach it.
    return dynamic_cast<WizardFrame*>(parentWidget());
}

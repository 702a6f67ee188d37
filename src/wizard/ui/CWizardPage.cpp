#include "wizard/ui/CWizardPage.h"

#include "wizard/ui/CWizardDlg.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"

#include <QLineEdit>
#include <QPushButton>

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
    for (QWidget* w = nextInFocusChain(); w != this && isAncestorOf(w); w = w->nextInFocusChain()) {
        if (w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QPushButton*>(w))
            return w;
    }
    return nullptr;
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

CWizardDlg* CWizardPage::Frame() const
{
    return qobject_cast<CWizardDlg*>(parentWidget());
}

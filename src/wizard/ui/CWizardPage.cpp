#include "wizard/ui/CWizardPage.h"

#include "wizard/ui/CWizardDlg.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"

CWizardPage::CWizardPage(DialogTemplate dialog)
    : m_dialog(std::move(dialog))
{
    setObjectName(QStringLiteral("page%1").arg(m_dialog.id));
    setAccessibleName(m_dialog.caption);
}

void CWizardPage::Create(QWidget* parent)
{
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
    return !dx.Failed();
}

CWizardDlg* CWizardPage::Frame() const
{
    return qobject_cast<CWizardDlg*>(parentWidget());
}

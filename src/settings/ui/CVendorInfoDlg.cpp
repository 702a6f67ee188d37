/*
 * Builds the vendor dialog from a template and carries its five boxes to the profile and the
 * session's record. The constructor fills m_controls, through which Control and Edit find the
 * widgets by id. Text is reduced to one line while it is being entered, so accept can pass it on
 * unchanged.
 */
#include "settings/ui/CVendorInfoDlg.h"

#include "session/CSizerApp.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"
#include "platform/MessageBoxService.h"
#include "settings/CVendorInfo.h"
#include "settings/SettingsGlobals.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// The ids given here are the ones Edit and Control are later asked for, so a box without its id
// would not be found.
DialogTemplate Layout()
{
    using K = ControlKind;
    const unsigned right = ControlStyle::RightAlign;
    return {156, 226, 171, QStringLiteral("Vendor Infomation"),
            {
                {K::Static, -1, 51, 20, 52, 11, QStringLiteral("Vendor &Name"), right},
                {K::Edit, CVendorInfoDlg::NameId, 109, 19, 60, 13, {}},
                {K::Static, -1, 51, 37, 52, 11, QStringLiteral("&Tel"), right},
                {K::Edit, CVendorInfoDlg::TelId, 109, 37, 60, 13, {}},
                {K::Static, -1, 51, 58, 52, 11, QStringLiteral("&Fax"), right},
                {K::Edit, CVendorInfoDlg::FaxId, 109, 55, 60, 13, {}},
                {K::Static, -1, 51, 75, 52, 11, QStringLiteral("&e-Mail"), right},
                {K::Edit, CVendorInfoDlg::EMailId, 109, 75, 60, 13, {}},
                {K::Static, -1, 51, 95, 52, 11, QStringLiteral("&URL"), right},
                {K::Edit, CVendorInfoDlg::URLId, 109, 94, 60, 13, {}},
                {K::DefaultButton, CVendorInfoDlg::ApplyId, 35, 141, 50, 14, QStringLiteral("&Apply")},
                {K::Button, CVendorInfoDlg::CancelId, 107, 141, 50, 14, QStringLiteral("&Cancel")},
            }};
}

}

CVendorInfoDlg::CVendorInfoDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("vendorInfoDlg"));
    // This must come before any call of Edit or Control, which return null for an id not yet in
    // m_controls.
    m_controls = DialogBuilder::BuildWindow(this, Layout());

    // The template's tab order puts the buttons first; the first box still gets
    // the focus when the dialog opens, so typing can start at once.
    Edit(NameId)->setFocus();
    auto* apply = qobject_cast<QPushButton*>(Control(ApplyId));
    auto* cancel = qobject_cast<QPushButton*>(Control(CancelId));
    apply->setObjectName(QStringLiteral("applyButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(apply, &QPushButton::clicked, this, &CVendorInfoDlg::accept);
    // One-line boxes: a pasted line break is dropped at once, so the box shows what Apply stores.
    for (const int id : {NameId, TelId, FaxId, EMailId, URLId}) {
        QLineEdit* edit = Edit(id);
        // Setting the cleaned text fires textChanged again, but the second pass finds nothing to
        // remove and stops there. A pasted "a", line break, "b" becomes "ab".
        connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
            QString oneLine = text;
            oneLine.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar(0));
            if (oneLine != text)
                edit->setText(oneLine);
        });
    }
    connect(cancel, &QPushButton::clicked, this, &CVendorInfoDlg::reject);
}

QLineEdit* CVendorInfoDlg::Edit(int id) const
{
    return qobject_cast<QLineEdit*>(Control(id));
}

void CVendorInfoDlg::accept()
{
    // The members are filled from the boxes first, because both the profile and the record below
    // take their values from them.
    DataExchange dx;
    dx.Text(Edit(EMailId), m_strEMail);
    dx.Text(Edit(FaxId), m_strFax);
    dx.Text(Edit(NameId), m_strName);
    dx.Text(Edit(TelId), m_strTel);
    dx.Text(Edit(URLId), m_strURL);
    // A failed write only shows a message: the session's record is still updated and the dialog
    // still closes as accepted. The arguments are all strings, so a swapped pair would compile
    // unnoticed.
    if (!theApp.WriteVendorSettings(m_strName, m_strEMail, m_strTel, m_strURL, m_strFax))
        MessageBox(QStringLiteral("The vendor information could not be saved in %1. It is used until the program "
                                  "ends.")
                       .arg(CPrivateProfile::DefaultPath()));
    // Without a vendor record only the profile receives the new values.
    if (g_pVendorInfo)
        g_pVendorInfo->Assign(m_strName, m_strEMail, m_strTel, m_strURL, m_strFax);
    QDialog::accept();
}

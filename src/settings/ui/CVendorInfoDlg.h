#pragma once

#include <QDialog>
#include <QHash>

class QLineEdit;

// Where the user replaces the vendor contact data that every report carries.
// It always opens empty; Apply stores all five boxes, Cancel stores nothing.
class CVendorInfoDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int NameId = 1024;
    static constexpr int TelId = 1047;
    static constexpr int FaxId = 1048;
    static constexpr int EMailId = 1049;
    static constexpr int URLId = 1050;
    static constexpr int ApplyId = 1;
    static constexpr int CancelId = 2;

    explicit CVendorInfoDlg(QWidget* parent = nullptr);

    QWidget* Control(int id) const { return m_controls.value(id); }

    QString m_strEMail;
    QString m_strFax;
    QString m_strName;
    QString m_strTel;
    QString m_strURL;

public slots:
    // Apply: the boxes go to the profile and the session's vendor record.
    void accept() override;

private:
    QLineEdit* Edit(int id) const;

    QHash<int, QWidget*> m_controls;
};

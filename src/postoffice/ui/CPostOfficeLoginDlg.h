#pragma once

#include <QDialog>
#include <QHash>

class CPostOfficeSelection;
class QLineEdit;
class QPushButton;

// "Post Office Information" (dialog 136): name, location and password of one
// post office. Next reads it into the session's post office records, selected,
// with the post offices its directory names available; a failed read keeps
// the dialog open.
class CPostOfficeLoginDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int NextId = 3;
    static constexpr int CancelId = 2;
    static constexpr int NameId = 1013;
    static constexpr int LocationId = 1014;
    static constexpr int PasswordId = 1015;

    CPostOfficeLoginDlg(CPostOfficeSelection& postOffices, QWidget* parent);

    void Preset(const QString& name, const QString& location);
    int exec() override;

    QWidget* Control(int id) const { return m_controls.value(id); }
    QLineEdit* Field(int id) const;

    int m_bLocationGiven = 0;
    int m_bNameGiven = 0;
    int m_bPasswordGiven = 0;
    QPushButton* m_pNext = nullptr;
    QString m_strName;
    QString m_strLocation;
    QString m_strPassword;
    QString m_strPresetName;
    QString m_strPresetLocation;
    int m_bPreset = 0;

private:
    void OnInitDialog();
    void OnFieldChanged(int& given, const QString& text);
    void ReadFields();
    void OnNext();

    CPostOfficeSelection& m_postOffices;
    QHash<int, QWidget*> m_controls;
};

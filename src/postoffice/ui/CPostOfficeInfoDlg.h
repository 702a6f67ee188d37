#pragma once

#include <QDialog>
#include <QHash>

class CPostOffice;
class QLabel;

// "Information about Post Office" (dialog 139): the numbers of the selected
// list's current post office. Nothing in it can be changed.
class CPostOfficeInfoDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int NameId = 1024;
    static constexpr int LocationId = 1025;
    static constexpr int UsersId = 1008;
    static constexpr int StorageId = 1007;
    static constexpr int PostOfficesId = 1028;
    static constexpr int OkId = 4;

    // Shows record; empty for none.
    explicit CPostOfficeInfoDlg(const CPostOffice* record, QWidget* parent = nullptr);

    QWidget* Control(int id) const { return m_controls.value(id); }
    QString Text(int id) const;

private:
    QHash<int, QWidget*> m_controls;
};

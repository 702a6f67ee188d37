#pragma once

#include "wizard/WizardFrame.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

class CGradientTitle;
class CWizardPage;
class QPushButton;

// The program's one window: the pages in one page area under the title band,
// moved through with Back and Next. The shell owns the pages; the frame only
// shows them, and on Next runs each page's own hooks, so it names no page.
// show() drives it without blocking, exec() runs it modally.
class CWizardDlg : public QDialog, public WizardFrame {
    Q_OBJECT
public:
    static constexpr int DialogId = 133;
    static constexpr int SidePictureId = 1013;
    static constexpr int TitleId = 1010;
    static constexpr int PageAreaId = 1012;
    static constexpr int SeparatorId = 1009;
    static constexpr int BackId = 1011;
    static constexpr int NextId = 1;
    static constexpr int CloseId = 2;
    static constexpr int HelpId = 57670; // the platform's standard help command

    explicit CWizardDlg(QWidget* parent = nullptr);

    void AddPage(const QString& caption, CWizardPage* page, unsigned dialogId);
    virtual bool ShowPage(int index);
    void SetPageEnabled(int index, unsigned enabled) override;
    void EnableNext(int enable) override;
    void Close() override { reject(); }
    void DestroyPages();
    // The page at index, its window made first if it has none yet; null
    // outside the page table.
    CWizardPage* Page(int index);
    int PageCount() const { return int(m_pages.size()); }

    QPushButton* BackButton() const { return m_pBack; }
    QPushButton* NextButton() const { return m_pNext; }
    QPushButton* CloseButton() const { return m_pClose; }
    QPushButton* HelpButton() const { return m_pHelp; }
    CGradientTitle* TitleBand() const { return m_pTitle; }
    QWidget* Control(int id) const { return m_controls.value(id); }

    void setVisible(bool visible) override;

public slots:
    void OnNext();
    void OnBack();
    void OnHelp();
    void reject() override;

protected:
    void OnInitDialog();

public:
    QList<CWizardPage*> m_pages;
    QStringList m_captions;
    QList<unsigned> m_pageIds;
    QList<unsigned> m_pageEnabled;
    int m_nCurrent = -1;

private:
    QHash<int, QWidget*> m_controls;
    QHash<int, int> m_followers; // the page that Next last led to, by the page it left
    CGradientTitle* m_pTitle;
    QWidget* m_pPageArea = nullptr;
    QPushButton* m_pBack = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pClose = nullptr;
    QPushButton* m_pHelp = nullptr;
    bool m_bInitialised = false;
};

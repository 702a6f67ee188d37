#pragma once

#include "postoffice/ParsingProgress.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;

// The "Parsing Post Office" window (dialog 162): a status line and a bar
// while a post office is read. The read holds the event loop; the window lets
// it run now and then, so that the program stays painted and ends at once on
// a termination signal, which stops the read.
class CParsingProgressDlg : public QDialog, public ParsingProgress {
    Q_OBJECT
public:
    static constexpr int StatusId = 1049;
    static constexpr int ProgressBarId = 1048;

    explicit CParsingProgressDlg(QWidget* parent = nullptr);

    void Show() override;
    void SetStatusText(const QString& text) override;
    void SetProgress(int position) override;
    void Close() override;
    bool Stopped() const override { return m_bStopped; }

    QString StatusText() const { return m_strStatus; }
    int Progress() const;

    QString m_strStatus;

private:
    static constexpr int MostKeptWidths = 64;

    int StatusWidth() const;
    void Repaint(QWidget* changed);
    void RunPaints();
    void RunEvents();

    QElapsedTimer m_sinceEvents;
    bool m_bStopped = false;

    QLabel* m_pStatus = nullptr;
    QProgressBar* m_pBar = nullptr;
};

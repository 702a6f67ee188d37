#pragma once

#include "platform/ProgressService.h"

#include <QBasicTimer>
#include <QDialog>
#include <QPointer>

class QProgressBar;

// The "Sizer Progress" window of the solution computation (dialog 161): a
// modeless window with one bar from 0 to 100. While it is shown it keeps the
// rest of the program from taking input, and closing it closes the program
// once the computation has stopped.
class CSizerProgressDlg : public QDialog, public ProgressService {
    Q_OBJECT
public:
    static constexpr int ProgressBarId = 1047;

    explicit CSizerProgressDlg(QWidget* parent = nullptr);

    void Start() override;
    void SetProgress(int n) override;
    void Finish() override;
    bool CloseRequested() const override { return m_bCloseRequested; }

    int Progress() const { return m_nProgress; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Look();
    void ShowProgress();
    void Repaint();
    void Answer(); // events of the window handled: paints, its close box

    QProgressBar* m_pBar;
    int m_nProgress = 0;
    int m_nQuietCalls = 0;   // calls left that may pass without a look at the clock
    QBasicTimer m_showLater; // a move of the bar that came too soon after the last paint
    qint64 m_nLastAnswerMs = 0;
    bool m_bCloseRequested = false;
    QPointer<QWidget> m_pClosing; // the window that the user's close is meant for
};

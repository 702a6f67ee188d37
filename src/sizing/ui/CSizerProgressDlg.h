#pragma once

#include "platform/ProgressService.h"

#include <QDialog>

class QProgressBar;

// The "Sizer Progress" window of the solution computation (dialog 161): a
// modeless window with one bar from 0 to 100.
class CSizerProgressDlg : public QDialog, public ProgressService {
    Q_OBJECT
public:
    static constexpr int ProgressBarId = 1047;

    explicit CSizerProgressDlg(QWidget* parent = nullptr);

    void Start() override;
    void SetProgress(int n) override;
    void Finish() override;

    int Progress() const;

private:
    void Repaint();

    QProgressBar* m_pBar;
};

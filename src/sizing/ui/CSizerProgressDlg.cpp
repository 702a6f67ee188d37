#include "sizing/ui/CSizerProgressDlg.h"

#include "platform/ui/DialogBuilder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QProgressBar>

#include <algorithm>
#include <ctime>

namespace {

const DialogTemplate SizerProgressTemplate{
    161, 186, 28, QStringLiteral("Sizer Progress"),
    {{ControlKind::Custom, CSizerProgressDlg::ProgressBarId, 7, 7, 157, 14, QString()}}};

// A screen shows no more than this often; a move of the bar within it is shown
// with the next one.
constexpr qint64 FrameMs = 16;
// Calls that leave the bar where it is look at the clock only this seldom.
constexpr int LookEvery = 64;

// A clock of a few milliseconds' resolution that costs next to nothing to read.
qint64 CoarseMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}

CSizerProgressDlg::CSizerProgressDlg(QWidget* parent)
    : QDialog(parent)
    , m_pBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("SizerProgress"));
    setWindowTitle(SizerProgressTemplate.caption);
    setModal(false);
    m_pBar->setRange(0, 100);
    m_pBar->setTextVisible(false);
    m_pBar->setAccessibleName(SizerProgressTemplate.caption);
    DialogBuilder builder(this);
    builder.Adopt(ProgressBarId, m_pBar);
    builder.Build(SizerProgressTemplate);
    setFixedSize(builder.DialogSize(SizerProgressTemplate));
}

void CSizerProgressDlg::Start()
{
    m_nProgress = 0;
    m_nCallsSinceLook = 0;
    m_bCloseRequested = false;
    m_pClosing = QApplication::activeModalWidget();
    m_pBar->setValue(0);
    m_pBar->show();
    // The computation runs inside the wizard's handler: nothing but this window may take input.
    setWindowModality(Qt::ApplicationModal);
    show();
    Repaint();
}

void CSizerProgressDlg::SetProgress(int n)
{
    m_nProgress = std::clamp(n, 0, 100);
    // Between moves of the bar the window still answers now and then, so that
    // it paints when uncovered and its close box works during a long read.
    if (m_nProgress == m_pBar->value() && ++m_nCallsSinceLook < LookEvery)
        return;
    m_nCallsSinceLook = 0;
    if (CoarseMs() - m_nLastAnswerMs < FrameMs)
        return;
    // The bar paints itself when its drawn position moves.
    m_pBar->setValue(m_nProgress);
    Answer();
}

void CSizerProgressDlg::Finish()
{
    hide();
    setWindowModality(Qt::NonModal);
    // Closed only now, after the computation has let go of the wizard's pages.
    if (m_bCloseRequested && m_pClosing)
        QMetaObject::invokeMethod(m_pClosing, &QWidget::close, Qt::QueuedConnection);
}

// Escape and the close box ask the program to close; the window stays until
// the computation has stopped.
void CSizerProgressDlg::reject()
{
    m_bCloseRequested = true;
}

void CSizerProgressDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
    m_bCloseRequested = true;
}

// Paints now: the computation holds the event loop.
void CSizerProgressDlg::Repaint()
{
    repaint();
    Answer();
}

void CSizerProgressDlg::Answer()
{
    QCoreApplication::processEvents();
    m_nLastAnswerMs = CoarseMs();
}

#include "sizing/ui/CSizerProgressDlg.h"

#include "platform/ui/CachedProgressBar.h"
#include "platform/ui/DialogBuilder.h"

#include <QApplication>
#include <QCloseEvent>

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
    , m_pBar(new CachedProgressBar(this))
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
    m_showLater.setSingleShot(true);
    connect(&m_showLater, &QTimer::timeout, this, [this] { m_pBar->setValue(m_nProgress); });
}

void CSizerProgressDlg::Start()
{
    m_nProgress = 0;
    m_nLooked = 0;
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
    // A move of the bar is looked at once; between moves the window still
    // answers now and then, so that it paints when uncovered and its close
    // box works during a long read.
    if (m_nProgress == m_nLooked && ++m_nCallsSinceLook < LookEvery)
        return;
    m_nLooked = m_nProgress;
    m_nCallsSinceLook = 0;
    const qint64 sinceAnswer = CoarseMs() - m_nLastAnswerMs;
    if (sinceAnswer >= FrameMs)
        ShowProgress();
    else if (m_nProgress != m_pBar->value() && !m_showLater.isActive())
        m_showLater.start(int(FrameMs - sinceAnswer)); // shown even if no further call comes soon
}

void CSizerProgressDlg::ShowProgress()
{
    m_showLater.stop();
    // The bar paints itself when its drawn position moves.
    m_pBar->setValue(m_nProgress);
    Answer();
}

void CSizerProgressDlg::Finish()
{
    m_showLater.stop();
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

#include "sizing/ui/CSizerProgressDlg.h"

#include "platform/ui/CachedProgressBar.h"
#include "platform/ui/DialogBuilder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTimerEvent>

#include <algorithm>
#include <ctime>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

const DialogTemplate SizerProgressTemplate{
    161, 186, 28, QStringLiteral("Sizer Progress"),
    {{ControlKind::Custom, CSizerProgressDlg::ProgressBarId, 7, 7, 157, 14, QString()}}};

// The window paints and answers at most ten times a second: more often shows
// the user nothing more, and every paint on X is a trip to the server. A move
// of the bar within the interval is shown at its end.
constexpr qint64 IntervalMs = 100;
// Calls that leave the bar where it is look at the clock only this seldom.
constexpr int LookEvery = 64;

// A clock of a few milliseconds' resolution that costs next to nothing to read.
qint64 CoarseMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx")]] void ZeroUpperHalves()
{
    _mm256_zeroupper();
}
#endif

// Qt's drawing code can leave the upper halves of the AVX registers in use;
// until they are cleared, every SSE instruction of the computation that the
// window returns to waits on them, which made it several per cent slower.
void LeaveVectorRegistersClean()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx)
        ZeroUpperHalves();
#endif
}

}

CSizerProgressDlg::CSizerProgressDlg(QWidget* parent)
    : QDialog(parent)
    , m_pBar(new CachedProgressBar(this))
{
    setObjectName(QStringLiteral("SizerProgress"));
    setWindowTitle(SizerProgressTemplate.caption);
    setModal(false);
    static const QString barName = DialogBuilder::ObjectName(ProgressBarId);
    m_pBar->setObjectName(barName);
    m_pBar->setRange(0, 100);
    m_pBar->setTextVisible(false);
    m_pBar->setAccessibleName(SizerProgressTemplate.caption);
    const ControlTemplate& bar = SizerProgressTemplate.controls.front();
    m_pBar->setGeometry(DialogBuilder::ToPixels(font(), bar.x, bar.y, bar.cx, bar.cy));
    setFixedSize(DialogBuilder::ToPixels(font(), 0, 0, SizerProgressTemplate.cx, SizerProgressTemplate.cy).size());
}

void CSizerProgressDlg::Start()
{
    m_nProgress = 0;
    m_nQuietCalls = LookEvery;
    m_bCloseRequested = false;
    m_pClosing = QApplication::activeModalWidget();
    m_pBar->setValue(0);
    m_pBar->show();
    // The computation runs inside the wizard's handler: nothing but this window may take input.
    setWindowModality(Qt::ApplicationModal);
    show();
    Repaint();
}

// Called for every line read: a call that leaves the bar where it is, or moves
// it while a paint is already due, costs a count; only the others, and every
// so many calls, look at the clock.
void CSizerProgressDlg::SetProgress(int n)
{
    const int progress = std::clamp(n, 0, 100);
    const bool moved = progress != m_nProgress;
    m_nProgress = progress;
    if ((!moved || m_showLater.isActive()) && --m_nQuietCalls > 0)
        return;
    Look();
}

// A move of the bar is shown at once, or at the end of the interval when the
// last answer was too recent; between moves the window still answers now and then,
// so that it paints when uncovered and its close box works during a long read.
void CSizerProgressDlg::Look()
{
    m_nQuietCalls = LookEvery;
    const qint64 sinceAnswer = CoarseMs() - m_nLastAnswerMs;
    if (sinceAnswer >= IntervalMs)
        ShowProgress();
    else if (m_nProgress != m_pBar->value() && !m_showLater.isActive())
        m_showLater.start(int(IntervalMs - sinceAnswer), this); // shown even if no further call comes soon
}

void CSizerProgressDlg::ShowProgress()
{
    m_showLater.stop();
    // The bar paints itself when its drawn position moves.
    m_pBar->setValue(m_nProgress);
    Answer();
}

void CSizerProgressDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_showLater.timerId()) {
        QDialog::timerEvent(event);
        return;
    }
    m_showLater.stop();
    m_pBar->setValue(m_nProgress);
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
    LeaveVectorRegistersClean();
    m_nLastAnswerMs = CoarseMs();
}

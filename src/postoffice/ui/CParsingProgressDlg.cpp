#include "postoffice/ui/CParsingProgressDlg.h"

#include "platform/ui/CachedLabel.h"
#include "platform/ui/CachedProgressBar.h"
#include "platform/ui/DialogBuilder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QLabel>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// How long the read may hold the event loop: about two frames.
constexpr qint64 EventIntervalMs = 30;

DialogTemplate Layout()
{
    using K = ControlKind;
    return {162, 220, 49, QStringLiteral("Parsing Post Office"),
            {
                {K::Static, CParsingProgressDlg::StatusId, 7, 7, 102, 13, {}},
                {K::Custom, CParsingProgressDlg::ProgressBarId, 7, 26, 206, 16, {}},
            }};
}

}

CParsingProgressDlg::CParsingProgressDlg(QWidget* parent)
    : QDialog(parent)
    , m_pStatus(new CachedLabel(this))
    , m_pBar(new CachedProgressBar(this))
{
    setObjectName(QStringLiteral("parsingProgressDlg"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    setModal(false);
    const DialogTemplate layout = Layout();
    setWindowTitle(layout.caption);
    m_pBar->setRange(0, 100);
    m_pBar->setValue(0);
    m_pBar->setTextVisible(false);
    m_pBar->setAccessibleName(layout.caption);
    DialogBuilder builder(this);
    builder.Adopt(StatusId, m_pStatus);
    builder.Adopt(ProgressBarId, m_pBar);
    builder.Build(layout);
    setFixedSize(builder.DialogSize(layout));
    // Of a fixed size, a new text does not ask the window to lay it out again.
    m_pStatus->setFixedSize(m_pStatus->size());
}

void CParsingProgressDlg::Show()
{
    show();
    Repaint(this);
    // Looks at the events come an interval apart, the first an interval after
    // the window shows rather than at the read's first chance.
    m_sinceEvents.start();
}

// Paints only on a change: past 95 the bar stands still while entries are
// read, and painting for each would slow a big directory down.
void CParsingProgressDlg::SetStatusText(const QString& text)
{
    if (text == m_strStatus)
        return;
    m_strStatus = text;
    m_pStatus->setText(text);
    // The status line grows with its text, up to the window's right margin.
    const int statusWidth = std::clamp(StatusWidth(), m_pStatus->width(), width() - m_pStatus->x() - m_pStatus->x());
    if (statusWidth != m_pStatus->width())
        m_pStatus->setFixedWidth(statusWidth);
    Repaint(m_pStatus);
}

void CParsingProgressDlg::SetProgress(int position)
{
    position = std::clamp(position, 0, 100);
    if (position != m_pBar->value()) {
        // The bar repaints itself at once whenever the change shows: painting
        // it again would only draw the same.
        m_pBar->setValue(position);
        RunPaints();
    } else if (isVisible() && m_sinceEvents.hasExpired(EventIntervalMs)) {
        // Past 95 a large directory reads on with the bar standing still.
        RunEvents();
    }
}

// The last look at the program's events tells whether it was told to end
// while the read held the loop.
void CParsingProgressDlg::Close()
{
    hide();
    RunEvents();
}

// The label's own measure of its text, kept for each text and font: every
// read shows the same few texts, and measuring one costs more than painting it.
int CParsingProgressDlg::StatusWidth() const
{
    static QHash<QString, int> widths;
    const QString key = m_pStatus->text() + QLatin1Char('\n') + m_pStatus->font().key();
    auto known = widths.constFind(key);
    if (known == widths.cend()) {
        if (widths.size() == MostKeptWidths)
            widths.clear();
        known = widths.insert(key, m_pStatus->sizeHint().width());
    }
    return *known;
}

int CParsingProgressDlg::Progress() const
{
    return m_pBar->value();
}

// The read holds the event loop: paint what changed now, then what else waits.
void CParsingProgressDlg::Repaint(QWidget* changed)
{
    if (!isVisible())
        return;
    changed->repaint();
    RunPaints();
}

// Until the window system has shown the window, a paint waits for that;
// from then on a repaint reaches the screen at once. Other events wait for
// the next look of RunEvents, within EventIntervalMs or at the close. User
// input is never taken here.
void CParsingProgressDlg::RunPaints()
{
    if (isVisible() && !windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// A loop of its own rather than processEvents: it returns non-zero when the
// program has been told to end, before or while it runs, and the read stops.
void CParsingProgressDlg::RunEvents()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    if (loop.exec(QEventLoop::ExcludeUserInputEvents) != 0)
        m_bStopped = true;
    m_sinceEvents.start();
}

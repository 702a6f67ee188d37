#include "postoffice/ui/CParsingProgressDlg.h"

#include "platform/ui/CachedProgressBar.h"
#include "platform/ui/DialogBuilder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QLabel>
#include <QTimer>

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
    builder.Adopt(ProgressBarId, m_pBar);
    m_pStatus = qobject_cast<QLabel*>(builder.Build(layout).value(StatusId));
    setFixedSize(builder.DialogSize(layout));
}

void CParsingProgressDlg::Show()
{
    show();
    Repaint(this);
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
    m_pStatus->resize(std::clamp(StatusWidth(), m_pStatus->width(), width() - m_pStatus->x() - m_pStatus->x()),
                      m_pStatus->height());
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

// What waits to be painted (a status line that shrank), but no user input.
// Plain processing is enough here: whether the program was told to end
// meanwhile is seen at the next look of RunEvents, within EventIntervalMs or
// at the close.
void CParsingProgressDlg::RunPaints()
{
    if (isVisible())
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

#include "app/FirstPaintReport.h"

#include <QEvent>
#include <QMetaObject>

#include <cstdio>

bool FirstPaintReport::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint && !m_bReported) {
        m_bReported = true;
        // Queued, so that the line comes once the painted window has been flushed.
        QMetaObject::invokeMethod(
            this,
            [] {
                std::fputs("first-paint\n", stdout);
                std::fflush(stdout);
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

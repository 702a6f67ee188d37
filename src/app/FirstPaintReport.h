#pragma once

#include <QObject>

// For the start-up benchmark: once the first window has painted, writes
// "first-paint" on a line of its own to standard output.
class FirstPaintReport : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_bReported = false;
};

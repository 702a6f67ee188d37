#pragma once

#include <QProgressBar>

// A progress bar on a window's plain background that looks as the style draws
// it, but keeps each drawing in the pixmap cache: a progress window appears for
// every computation with its bar empty, and the style's drawing through the
// software painter costs more than the work it reports on.
class CachedProgressBar : public QProgressBar {
    Q_OBJECT
public:
    explicit CachedProgressBar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

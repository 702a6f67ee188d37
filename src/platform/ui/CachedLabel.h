#pragma once

#include <QLabel>

// A text label on a window's plain background that keeps each drawing of its
// text in the pixmap cache: a progress window's status line shows the same
// few texts in every read, and laying a text out and drawing its glyphs costs
// more than the status change it reports. A label that shows more than its
// text (a picture, a mnemonic, a selection, a background or style sheet of
// its own) is drawn as any label is.
class CachedLabel : public QLabel {
    Q_OBJECT
public:
    explicit CachedLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsPlainText() const;
    void DrawTwin(QPixmap& pixmap) const;
};

#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <future>

// The title band above the wizard's page area: a teal-to-purple gradient, one
// colour per pixel column, with the caption in bold white. A caption part
// after a tab is drawn in the normal font against the right end. The caption
// set before the first paint is drawn on a thread of its own meanwhile: the
// first bold text loads the bold font, the longest part of the window's first
// paint.
class CGradientTitle : public QWidget {
    Q_OBJECT
public:
    explicit CGradientTitle(QWidget* parent = nullptr);
    ~CGradientTitle() override; // waits for a band still being drawn apart

    void SetText(const QString& text);
    QString Text() const { return m_strText; }

    static constexpr QColor StartColour{0, 128, 128};
    static constexpr QColor EndColour{128, 0, 128};
    static constexpr QColor TextColour{255, 255, 255};

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The band over r; without text, a fill with empty.
    static void Draw(QPainter& painter, const QRect& r, const QFont& font, const QFont& boldFont, const QString& text,
                     const QBrush& empty);
    // The band of a caption as a picture, on another thread; the fonts as their descriptions.
    static QImage DrawnApart(QSize size, qreal ratio, QString font, QString boldFont, QString text);
    // The band drawn apart, when it still shows what the widget would paint.
    QImage TakeDrawnApart();

    QString m_strText;
    QFont m_boldFont;
    bool m_bPainted = false;
    std::future<QImage> m_drawnApart;
    QString m_strDrawnApartText;
};

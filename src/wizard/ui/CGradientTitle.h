#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

// The title band above the wizard's page area: a teal-to-purple gradient, one
// colour per pixel column, with the caption in bold white. A caption part
// after a tab is drawn in the normal font against the right end.
class CGradientTitle : public QWidget {
    Q_OBJECT
public:
    explicit CGradientTitle(QWidget* parent = nullptr);

    void SetText(const QString& text);
    QString Text() const { return m_strText; }

    static constexpr QColor StartColour{0, 128, 128};
    static constexpr QColor EndColour{128, 0, 128};
    static constexpr QColor TextColour{255, 255, 255};

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_strText;
    QFont m_boldFont;
};

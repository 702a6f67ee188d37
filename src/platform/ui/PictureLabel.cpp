#include "platform/ui/PictureLabel.h"

#include <QPainter>

PictureLabel::PictureLabel(const QString& path, QWidget* parent)
    : QLabel(parent)
{
    if (!m_picture.load(path) || m_picture.boundingRect().isEmpty())
        m_picture = QPicture();
}

void PictureLabel::paintEvent(QPaintEvent* event)
{
    if (!HasPicture()) {
        QLabel::paintEvent(event);
        return;
    }
    const QRect picture = m_picture.boundingRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(width() / qreal(picture.width()), height() / qreal(picture.height()));
    painter.drawPicture(-picture.topLeft(), m_picture);
}

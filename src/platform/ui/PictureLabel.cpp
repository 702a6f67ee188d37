#include "platform/ui/PictureLabel.h"

#include "platform/ui/ProgramPictures.h"

#include <QPainter>

PictureLabel::PictureLabel(const QString& name, QWidget* parent)
    : QLabel(parent)
    , m_pPicture(ProgramPicture::Find(name))
{
    setAttribute(Qt::WA_OpaquePaintEvent, HasPicture());
}

void PictureLabel::paintEvent(QPaintEvent* event)
{
    if (!m_pPicture) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(width() / m_pPicture->size.width(), height() / m_pPicture->size.height());
    m_pPicture->draw(painter);
}

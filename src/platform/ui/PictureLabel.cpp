#include "platform/ui/PictureLabel.h"

#include <QPainter>
#include <QResource>

#include <cstring>

PictureLabel::PictureLabel(const QString& path, QWidget* parent)
    : QLabel(parent)
    , m_path(path)
{
}

bool PictureLabel::HasPicture() const
{
    return !Vector().isNull();
}

QImage PictureLabel::Bitmap(QSize pixels) const
{
    QString name = m_path;
    if (!name.endsWith(QLatin1String(".pic")))
        return {};
    name.replace(name.size() - 4, 4, QStringLiteral(".rgb32"));
    const QResource stored(name);
    qint32 size[2] = {};
    if (!stored.isValid() || stored.compressionAlgorithm() != QResource::NoCompression
        || stored.size() < qint64(sizeof size))
        return {};
    std::memcpy(size, stored.data(), sizeof size);
    if (QSize(size[0], size[1]) != pixels || stored.size() != qint64(sizeof size) + qint64(size[0]) * size[1] * 4)
        return {};
    const uchar* bits = stored.data() + sizeof size;
    const QImage bitmap(bits, size[0], size[1], size[0] * 4, QImage::Format_RGB32);
    // Shown where it lies, unless its place in the program is not aligned for 32-bit pixels.
    return reinterpret_cast<quintptr>(bits) % alignof(quint32) == 0 ? bitmap : bitmap.copy();
}

const QPicture& PictureLabel::Vector() const
{
    if (!m_bVectorRead) {
        m_bVectorRead = true;
        if (!m_vector.load(m_path) || m_vector.boundingRect().isEmpty())
            m_vector = QPicture();
    }
    return m_vector;
}

void PictureLabel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The painter's own scale to the device: rendered into a picture, that is the picture's ratio, not the screen's.
    const QTransform toDevice = painter.deviceTransform();
    const QSizeF pixels = QSizeF(size()) * toDevice.m11();
    if (toDevice.type() <= QTransform::TxScale && toDevice.m11() == toDevice.m22() && pixels.toSize() == pixels) {
        QImage bitmap = Bitmap(pixels.toSize());
        if (!bitmap.isNull()) {
            bitmap.setDevicePixelRatio(toDevice.m11());
            painter.drawImage(0, 0, bitmap);
            return;
        }
    }
    const QPicture& vector = Vector();
    if (vector.isNull()) {
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    const QRect bounds = vector.boundingRect();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(width() / qreal(bounds.width()), height() / qreal(bounds.height()));
    painter.drawPicture(-bounds.topLeft(), vector);
}

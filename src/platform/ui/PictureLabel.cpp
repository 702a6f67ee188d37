#include "platform/ui/PictureLabel.h"

#include "platform/ui/PngPixmap.h"

#include <QPixmap>

namespace {

bool HasTranslucentPixels(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return true;
        }
    }
    return false;
}

}

PictureLabel::PictureLabel(const QString& path, QSize size, qreal ratio, QWidget* parent)
    : QLabel(parent)
    , m_path(path)
    , m_ratio(ratio)
{
    setScaledContents(true);
    m_prepared = std::async(std::launch::async, &PictureLabel::Prepare, path, size * ratio);
}

PictureLabel::~PictureLabel()
{
    if (m_prepared.valid())
        m_prepared.wait();
}

QImage PictureLabel::Prepare(const QString& path, QSize size)
{
    QImage picture = PngPixmap::Read(path);
    if (picture.isNull() || size.isEmpty())
        return {};
    // The pixel format a pixmap of the picture would have, so the scaling gives the label's own result.
    const QImage::Format format = picture.hasAlphaChannel() && HasTranslucentPixels(picture)
        ? QImage::Format_ARGB32_Premultiplied
        : QImage::Format_RGB32;
    picture.convertTo(format);
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void PictureLabel::showEvent(QShowEvent* event)
{
    TakePicture();
    QLabel::showEvent(event);
}

void PictureLabel::TakePicture()
{
    if (!m_prepared.valid())
        return;
    const QImage scaled = m_prepared.get();
    // Placed and shown as planned: the scaled picture fits as it is.
    if (!scaled.isNull() && m_ratio == devicePixelRatioF() && scaled.size() == size() * m_ratio) {
        QPixmap pixmap = QPixmap::fromImage(scaled);
        pixmap.setDevicePixelRatio(m_ratio);
        setScaledContents(false);
        setPixmap(pixmap);
        return;
    }
    // Otherwise the label scales the picture itself, as it would without the thread.
    setPixmap(PngPixmap::Load(m_path));
}

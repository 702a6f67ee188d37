#include "platform/ui/PictureLabel.h"

#include "platform/ui/PngPixmap.h"

#include <QHash>
#include <QPixmap>
#include <QThreadPool>

#include <memory>

namespace {

// One thread does the reading and scaling of every picture, in the order
// asked: one thread's stack and allocator arena instead of one per picture.
std::future<QImage> OnPictureThread(std::function<QImage()> work)
{
    static QThreadPool pool;
    if (pool.maxThreadCount() != 1)
        pool.setMaxThreadCount(1);
    auto task = std::make_shared<std::packaged_task<QImage()>>(std::move(work));
    std::future<QImage> result = task->get_future();
    pool.start([task] { (*task)(); });
    return result;
}

// Pictures being read ahead of their labels, by path; only the user-interface
// thread looks at it.
QHash<QString, std::shared_future<QImage>>& Prefetched()
{
    static QHash<QString, std::shared_future<QImage>> prefetched;
    return prefetched;
}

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
    // Read ahead or not, the reading was asked for before this: the one thread never waits for later work.
    // The read picture is moved out of the task, so that it is freed once scaled, not with the result.
    m_prepared = OnPictureThread([path, read = Prefetched().take(path), pixels = size * ratio]() mutable {
        return Prepare(path, std::move(read), pixels);
    });
}

void PictureLabel::Prefetch(const QString& path)
{
    if (!Prefetched().contains(path))
        Prefetched().insert(path, OnPictureThread([path] { return PngPixmap::Read(path); }).share());
}

QImage PictureLabel::Prepare(const QString& path, std::shared_future<QImage> read, QSize size)
{
    QImage picture = read.valid() ? read.get() : PngPixmap::Read(path);
    if (picture.isNull() || size.isEmpty())
        return {};
    // The pixel format a pixmap of the picture would have, so the scaling gives the label's own result.
    const QImage::Format format = picture.hasAlphaChannel() && HasTranslucentPixels(picture)
        ? QImage::Format_ARGB32_Premultiplied
        : QImage::Format_RGB32;
    picture.convertTo(format);
    return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Taken when shown if it is ready; otherwise at the label's first paint, so
// that the rest of the window is laid out and painted meanwhile.
void PictureLabel::showEvent(QShowEvent* event)
{
    if (m_prepared.valid() && m_prepared.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        TakePicture();
    QLabel::showEvent(event);
}

void PictureLabel::paintEvent(QPaintEvent* event)
{
    TakePicture();
    QLabel::paintEvent(event);
}

void PictureLabel::TakePicture()
{
    if (!m_prepared.valid())
        return;
    QImage scaled = m_prepared.get();
    // Placed and shown as planned: the scaled picture fits as it is, and becomes the pixmap without a copy.
    if (!scaled.isNull() && m_ratio == devicePixelRatioF() && scaled.size() == size() * m_ratio) {
        QPixmap pixmap = QPixmap::fromImage(std::move(scaled));
        pixmap.setDevicePixelRatio(m_ratio);
        setScaledContents(false);
        setPixmap(pixmap);
        return;
    }
    // Otherwise the label scales the picture itself, as it would without the thread.
    setPixmap(PngPixmap::Load(m_path));
}

#include "platform/ui/PictureLabel.h"

#include "platform/ui/StoredPixmap.h"

#include <QPainter>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Paints a bitmap in bands of rows. Of a bitmap that lies in the program, the
// whole pages of each band painted are handed back to the system at once: the
// window keeps what was painted, a later paint reads the pixels again from the
// program's file, and the pages are never all resident at the same time.
void PaintInBands(QPainter& painter, const QImage& bitmap, qreal ratio, bool inProgram)
{
    const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    const qsizetype stride = bitmap.bytesPerLine();
    const int rows = qMax(1, int(16 * page / stride));
    const uchar* const bits = bitmap.constBits();
    // The first byte not yet handed back; pages partly outside the pixels stay.
    quintptr released = (quintptr(bits) + page - 1) & ~(page - 1);
    for (int top = 0; top < bitmap.height(); top += rows) {
        const int height = qMin(rows, bitmap.height() - top);
        QImage band(bits + top * stride, bitmap.width(), height, stride, bitmap.format());
        band.setDevicePixelRatio(ratio);
        painter.drawImage(QPointF(0, top / ratio), band);
        const quintptr painted = quintptr(bits + (top + height) * stride) & ~(page - 1);
        if (inProgram && painted > released) {
            madvise(reinterpret_cast<void*>(released), painted - released, MADV_DONTNEED);
            released = painted;
        }
    }
}

}

PictureLabel::PictureLabel(const QString& path, QWidget* parent)
    : QLabel(parent)
    , m_path(path)
{
}

bool PictureLabel::HasPicture() const
{
    return !Vector().isNull();
}

QImage PictureLabel::Bitmap(QSize pixels, bool* inProgram) const
{
    *inProgram = false;
    QString name = m_path;
    if (!name.endsWith(QLatin1String(".pic")))
        return {};
    name.replace(name.size() - 4, 4, QStringLiteral(".rgb32"));
    bool inPlace = false;
    const QImage bitmap = StoredPixmap::Image(name, QImage::Format_RGB32, &inPlace);
    if (bitmap.size() != pixels)
        return {};
    // Only the read-only data of a loaded program file may have its pages handed
    // back: a resource registered at run time may lie on the heap.
    Dl_info object {};
    *inProgram = inPlace && dladdr(bitmap.constBits(), &object) != 0;
    return bitmap;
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
        bool inProgram = false;
        const QImage bitmap = Bitmap(pixels.toSize(), &inProgram);
        if (!bitmap.isNull()) {
            PaintInBands(painter, bitmap, toDevice.m11(), inProgram);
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

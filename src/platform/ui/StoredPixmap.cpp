#include "platform/ui/StoredPixmap.h"

#include <QImage>
#include <QResource>

#include <cstring>

QPixmap StoredPixmap::Load(const QString& path)
{
    const QResource stored(path);
    qint32 size[2] = {};
    if (!stored.isValid() || stored.compressionAlgorithm() != QResource::NoCompression
        || stored.size() < qint64(sizeof size))
        return {};
    std::memcpy(size, stored.data(), sizeof size);
    if (size[0] <= 0 || size[1] <= 0 || stored.size() != qint64(sizeof size) + qint64(size[0]) * size[1] * 4)
        return {};
    const uchar* bits = stored.data() + sizeof size;
    const QImage image(bits, size[0], size[1], size[0] * 4, QImage::Format_ARGB32_Premultiplied);
    // The pixmap takes a copy; one where the pixels lie unaligned is made first.
    return QPixmap::fromImage(reinterpret_cast<quintptr>(bits) % alignof(quint32) == 0 ? image : image.copy());
}

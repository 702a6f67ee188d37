/*
 * Turns an uncompressed resource into a QImage after checking its size header against its length,
 * sharing the bytes where alignment allows.
 */
#include "platform/ui/StoredPixmap.h"

#include <QResource>

#include <cstring>

QImage StoredPixmap::Image(const QString& path, QImage::Format format, bool* inPlace)
{
    if (inPlace)
        *inPlace = false;
    const QResource stored(path);
    qint32 size[2] = {};
    if (!stored.isValid() || stored.compressionAlgorithm() != QResource::NoCompression
        || stored.size() < qint64(sizeof size))
        return {};
    std::memcpy(size, stored.data(), sizeof size);
    // The length must match exactly: 2 by 3 pixels take 8 + 24 = 32 bytes.
    if (size[0] <= 0 || size[1] <= 0 || stored.size() != qint64(sizeof size) + qint64(size[0]) * size[1] * 4)
        return {};
    const uchar* bits = stored.data() + sizeof size;
    // This image only borrows the bytes, so the resource must stay registered while it is used.
    const QImage image(bits, size[0], size[1], size[0] * 4, format);
    if (reinterpret_cast<quintptr>(bits) % alignof(quint32) != 0)
        return image.copy();
    if (inPlace)
        *inPlace = true;
    return image;
}

QPixmap StoredPixmap::Load(const QString& path)
{
    return QPixmap::fromImage(Image(path, QImage::Format_ARGB32_Premultiplied));
}

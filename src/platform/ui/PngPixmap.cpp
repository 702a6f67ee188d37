/*
 * Decodes a file strictly as PNG, into an image or, through that, a pixmap.
 */
#include "platform/ui/PngPixmap.h"

#include <QImageReader>

QPixmap PngPixmap::Load(const QString& path)
{
    return QPixmap::fromImage(Read(path));
}

QImage PngPixmap::Read(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

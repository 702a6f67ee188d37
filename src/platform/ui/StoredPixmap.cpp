#include "platform/ui/PngPixmap.h"

#include <QImageReader>

QPixmap PngPixmap::Load(const QString& path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

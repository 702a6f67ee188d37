#pragma once

#include <QPixmap>
#include <QString>

// The program's icon, stored in the resources as the build made it from its
// PNG file (tools/PictureMaker.cpp): its width and height as two 32-bit
// numbers, then its pixels as QImage::Format_ARGB32_Premultiplied. Showing it
// then needs no image reader and no inflating.
class StoredPixmap {
public:
    // A null pixmap when the resource is missing or not such a bitmap.
    static QPixmap Load(const QString& path);
};

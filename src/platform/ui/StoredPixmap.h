#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// A bitmap stored in the resources as the build made it
// (tools/PictureMaker.cpp): its width and height as two 32-bit numbers, then
// its pixels as 32-bit words. Showing it then needs no image reader and no
// inflating.
class StoredPixmap {
public:
    // The bitmap at path in format, over the resource's own bytes when they
    // lie aligned for 32-bit pixels (inPlace then true), else a copy; null
    // when the resource is missing or not such a bitmap.
    static QImage Image(const QString& path, QImage::Format format, bool* inPlace = nullptr);
    // The program's icon, stored as QImage::Format_ARGB32_Premultiplied.
    static QPixmap Load(const QString& path);
};

#pragma once

#include <QPixmap>
#include <QString>

// The program's icon is a PNG file. Read as such, with the format's own
// reader and no guessing: a guess loads every image plugin to ask it, which
// costs start-up time and memory for formats never used.
class PngPixmap {
public:
    // A null pixmap when the file cannot be read as a PNG.
    static QPixmap Load(const QString& path);
};

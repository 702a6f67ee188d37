#pragma once

#include <QSizeF>
#include <QString>

class QPainter;

// The program's pictures as drawings of gradients, shapes and text: they come
// out sharp at every screen scale, and showing one needs no image decoding.
struct ProgramPicture {
    // The drawing's own units; a control stretches them over its rectangle.
    QSizeF size;
    void (*draw)(QPainter& painter);

    // The picture a dialog table's picture control names; null for an unknown name.
    static const ProgramPicture* Find(const QString& name);
};

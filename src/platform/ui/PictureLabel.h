#pragma once

#include <QImage>
#include <QLabel>
#include <QPicture>

// A dialog's picture control, stretched over the control and drawn at the
// screen's own pixels. Where the resources hold a bitmap of the picture at
// exactly the control's pixels (path with .rgb32 for .pic: its width and
// height as two 32-bit numbers, then pixels as QImage::Format_RGB32), that is
// shown as it lies in the program; otherwise the vector picture at path (a
// QPicture; both made by tools/PictureMaker.cpp) is drawn. Either way it is sharp at any scale, and
// showing it needs no decoding, no scaling of pixels and no font.
class PictureLabel : public QLabel {
public:
    // path: the vector picture; the control stays empty when it cannot be read.
    PictureLabel(const QString& path, QWidget* parent);

    bool HasPicture() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The stored bitmap of these pixels; null when there is none. inProgram
    // tells whether it lies in a loaded program file's own data rather than
    // in a copy, so that its pages may be handed back after a paint.
    QImage Bitmap(QSize pixels, bool* inProgram) const;
    // The vector picture, read when first needed.
    const QPicture& Vector() const;

    QString m_path;
    mutable QPicture m_vector;
    mutable bool m_bVectorRead = false;
};

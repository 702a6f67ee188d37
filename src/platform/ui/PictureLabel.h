#pragma once

#include <QLabel>
#include <QPicture>

// A dialog's picture control: a vector picture (QPicture, made by
// tools/PictureMaker.cpp), stretched over the control and drawn at the
// screen's own pixels whenever it paints. So it is sharp at any scale, and
// showing it needs no decoding, no scaling of pixels and no font.
class PictureLabel : public QLabel {
public:
    // path: the picture's file or resource; the control stays empty when it cannot be read.
    PictureLabel(const QString& path, QWidget* parent);

    bool HasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPicture m_picture;
};

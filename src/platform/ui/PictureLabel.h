#pragma once

#include <QLabel>

struct ProgramPicture;

// A dialog's picture control: one of the program's drawings, stretched over
// the control and drawn at the screen's own pixels whenever it paints, so
// that it is sharp at any scale and no picture is kept in memory.
class PictureLabel : public QLabel {
public:
    // name: a picture of ProgramPicture; the control stays empty for another name.
    PictureLabel(const QString& name, QWidget* parent);

    bool HasPicture() const { return m_pPicture != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ProgramPicture* m_pPicture;
};

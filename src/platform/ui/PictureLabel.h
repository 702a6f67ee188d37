#pragma once

#include <QImage>
#include <QLabel>

#include <future>

// A dialog's picture, stretched over its control. The PNG is read and scaled
// to the control on a picture thread while the rest of the window is
// built; the label takes the result when it is first shown or painted, so the
// window's first paint no longer waits for the decoding and the smooth scaling.
// Reading may start earlier still, with Prefetch, before the control's size
// is known.
class PictureLabel : public QLabel {
public:
    // size: the control's size in pixels, at the screen's device pixel ratio ratio.
    PictureLabel(const QString& path, QSize size, qreal ratio, QWidget* parent);
    PictureLabel(const PictureLabel&) = delete;
    PictureLabel& operator=(const PictureLabel&) = delete;

    // Starts reading the picture at path now, on a thread; the next label of
    // that path takes what was read instead of reading the file itself.
    static void Prefetch(const QString& path);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture at size, as the label would scale it; null when it cannot be read.
    static QImage Prepare(const QString& path, std::shared_future<QImage> read, QSize size);
    // Takes the prepared picture; from then on the label is a plain one.
    void TakePicture();

    QString m_path;
    std::future<QImage> m_prepared;
    qreal m_ratio;
};

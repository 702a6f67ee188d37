// What the stored bitmaps of the pictures save: a picture label's first paint
// at the size a 100 % screen shows it, from the bitmap stored in the program
// against the same label drawing the vector picture (read from a copy of it
// outside the resources, where no bitmap lies beside it). Both in this
// process, in pairs that take turns on which goes first.
#include "platform/ui/PictureLabel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QResource>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int Pairs = 201;
const char* const Pictures[] = {"side", "title", "logo"};

// The size of the stored bitmap of a picture; empty when there is none.
QSize StoredSize(const char* name)
{
    const QResource stored(QStringLiteral(":/images/%1.rgb32").arg(QLatin1String(name)));
    qint32 size[2] = {};
    if (!stored.isValid() || stored.size() < qint64(sizeof size))
        return {};
    std::memcpy(size, stored.data(), sizeof size);
    return {size[0], size[1]};
}

// Milliseconds of making the three labels and painting each once.
double Painted(const std::vector<QString>& paths, const std::vector<QSize>& sizes, std::vector<QImage>& into)
{
    QElapsedTimer timer;
    timer.start();
    for (size_t i = 0; i < paths.size(); ++i) {
        PictureLabel label(paths[i], nullptr);
        label.resize(sizes[i]);
        label.render(&into[i]);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    std::vector<QString> stored, vector;
    std::vector<QSize> sizes;
    std::vector<QImage> images;
    for (const char* name : Pictures) {
        const QSize size = StoredSize(name);
        if (size.isEmpty()) {
            std::printf("no stored bitmap of %s; no figure\n", name);
            return 0;
        }
        const QString resource = QStringLiteral(":/images/%1.pic").arg(QLatin1String(name));
        const QString copy = dir.filePath(QLatin1String(name) + QStringLiteral(".pic"));
        if (!QFile::copy(resource, copy))
            return 1;
        stored.push_back(resource);
        vector.push_back(copy);
        sizes.push_back(size);
        images.emplace_back(size, QImage::Format_RGB32);
    }
    Painted(stored, sizes, images);
    Painted(vector, sizes, images);
    std::vector<double> fromBitmap, fromVector, ratios;
    for (int i = 0; i < Pairs; ++i) {
        const bool bitmapFirst = i % 2 == 0;
        const double first = Painted(bitmapFirst ? stored : vector, sizes, images);
        const double second = Painted(bitmapFirst ? vector : stored, sizes, images);
        fromBitmap.push_back(bitmapFirst ? first : second);
        fromVector.push_back(bitmapFirst ? second : first);
        ratios.push_back(fromBitmap.back() / fromVector.back());
    }
    std::printf("side, title and logo made and painted once, medians of %d pairs: from the stored bitmaps %.3f ms, "
                "from the vector pictures %.3f ms\n",
                Pairs, Median(fromBitmap), Median(fromVector));
    std::printf("RATIO pictures-bitmap-vs-vector %.3f\n", Median(ratios));
    return 0;
}

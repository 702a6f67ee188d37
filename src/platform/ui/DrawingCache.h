#pragma once

#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// Drawings of a widget, each kept by everything it depends on (its Look,
// compared with ==); the pixmap cache decides how long each pixmap stays.
template <typename Look, std::size_t MostDrawings>
class DrawingCache {
public:
    // The drawing for look, made with draw() when none is kept.
    template <typename Draw>
    QPixmap Find(Look look, Draw draw)
    {
        auto drawing = std::find_if(m_drawings.begin(), m_drawings.end(),
                                    [&](const Drawing& kept) { return kept.look == look; });
        QPixmap pixmap;
        if (drawing != m_drawings.end() && QPixmapCache::find(drawing->pixmap, &pixmap))
            return pixmap;
        pixmap = draw();
        if (drawing != m_drawings.end()) {
            drawing->pixmap = QPixmapCache::insert(pixmap);
        } else {
            if (m_drawings.size() == MostDrawings)
                m_drawings.erase(m_drawings.begin());
            m_drawings.push_back({std::move(look), QPixmapCache::insert(pixmap)});
        }
        return pixmap;
    }

private:
    struct Drawing {
        Look look;
        QPixmapCache::Key pixmap;
    };
    std::vector<Drawing> m_drawings;
};

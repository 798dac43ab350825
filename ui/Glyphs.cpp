#include "Glyphs.h"

#include "GlyphArt.h"
#include "PixelArtIcon.h"

#include <QImage>
#include <QPainter>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace {

constexpr QRgb Olive = qRgb(128, 128, 0);
constexpr QRgb EmbossLight = qRgb(255, 255, 255);
constexpr QRgb EmbossShade = qRgb(128, 128, 128);

// In the order of enum class Glyph.
constexpr std::array<const char* const*, 7> GlyphPictures{
    GlyphArt::Start, GlyphArt::Help,  GlyphArt::Close, GlyphArt::Left,
    GlyphArt::Rotate, GlyphArt::Right, GlyphArt::Down,
};

QImage NormalImage(Glyph glyph) {
    return QImage(GlyphPictures[static_cast<std::size_t>(glyph)])
        .convertToFormat(QImage::Format_RGB32);
}

// The glyph's shape in grey over a white copy one pixel down and right.
QImage DisabledImage(const QImage& normal) {
    QImage disabled(normal.size(), QImage::Format_RGB32);
    disabled.fill(Olive);
    const QRect inside = disabled.rect();
    for (const auto& [offset, colour] : {std::pair{QPoint(1, 1), EmbossLight},
                                         std::pair{QPoint(0, 0), EmbossShade}})
        for (int y = 0; y < normal.height(); ++y)
            for (int x = 0; x < normal.width(); ++x)
                if (normal.pixel(x, y) != Olive && inside.contains(QPoint(x, y) + offset))
                    disabled.setPixel(QPoint(x, y) + offset, colour);
    return disabled;
}

QImage StripImage(Glyph glyph) {
    const QImage normal = NormalImage(glyph);
    const int side = normal.width();
    QImage strip(2 * side, side, QImage::Format_RGB32);
    QPainter painter(&strip);
    painter.drawImage(0, 0, normal);
    painter.drawImage(side, 0, DisabledImage(normal));
    return strip;
}

QImage WithoutBackground(const QImage& image) {
    QImage clear = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < clear.height(); ++y)
        for (int x = 0; x < clear.width(); ++x)
            if (clear.pixel(x, y) == Olive) clear.setPixel(x, y, qRgba(0, 0, 0, 0));
    return clear;
}

}  // namespace

QPixmap GlyphStrip(Glyph glyph) { return QPixmap::fromImage(StripImage(glyph)); }

QIcon GlyphIcon(Glyph glyph) {
    const QImage strip = StripImage(glyph);
    const int side = strip.height();
    return PixelArtIcon(WithoutBackground(strip.copy(0, 0, side, side)),
                        WithoutBackground(strip.copy(side, 0, side, side)));
}

QPixmap ProgramIconPixmap() { return QPixmap(GlyphArt::Icon); }

QIcon ProgramIcon() { return PixelArtIcon(QImage(GlyphArt::Icon)); }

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

// The glyph's shape in grey over a white copy one pixel down and right. Both images are
// RGB32; their rows are read and written directly, as pixel() and setPixel() check each
// pixel's format and bounds.
QImage DisabledImage(const QImage& normal) {
    QImage disabled(normal.size(), QImage::Format_RGB32);
    disabled.fill(Olive);
    const int width = normal.width();
    const int height = normal.height();
    for (const auto& [offset, colour] : {std::pair{1, EmbossLight}, std::pair{0, EmbossShade}})
        for (int y = 0; y + offset < height; ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(normal.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(disabled.scanLine(y + offset));
            for (int x = 0; x + offset < width; ++x)
                if (from[x] != Olive) to[x + offset] = colour;
        }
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
    for (int y = 0; y < clear.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(clear.scanLine(y));
        for (int x = 0; x < clear.width(); ++x)
            if (line[x] == Olive) line[x] = qRgba(0, 0, 0, 0);
    }
    return clear;
}

}  // namespace

QPixmap GlyphStrip(Glyph glyph) { return QPixmap::fromImage(StripImage(glyph)); }

// The two halves of the strip, made without the strip itself.
QIcon GlyphIcon(Glyph glyph) {
    const QImage normal = NormalImage(glyph);
    return PixelArtIcon(WithoutBackground(normal), WithoutBackground(DisabledImage(normal)));
}

QImage ProgramIconImage() { return QImage(GlyphArt::Icon).convertToFormat(QImage::Format_ARGB32); }

QPixmap ProgramIconPixmap() { return QPixmap::fromImage(ProgramIconImage()); }

QIcon ProgramIcon() { return PixelArtIcon(ProgramIconImage()); }

// Placeholder until the pixel art lands: blank pictures of the right sizes.
#include "Glyphs.h"

namespace {
int GlyphSide(Glyph glyph) {
    switch (glyph) {
        case Glyph::Left: case Glyph::Right: case Glyph::Down: return 16;
        default: return 18;
    }
}
}  // namespace

QPixmap GlyphStrip(Glyph glyph) {
    const int side = GlyphSide(glyph);
    QPixmap strip(2 * side, side);
    strip.fill(QColor(128, 128, 0));
    return strip;
}

QIcon GlyphIcon(Glyph glyph) {
    const int side = GlyphSide(glyph);
    QPixmap image(side, side);
    image.fill(Qt::transparent);
    return QIcon(image);
}

QPixmap ProgramIconPixmap() {
    QPixmap icon(32, 32);
    icon.fill(Qt::transparent);
    return icon;
}

QIcon ProgramIcon() { return QIcon(ProgramIconPixmap()); }

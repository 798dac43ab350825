#include "Glyphs.h"

#include "PixelArt.h"
#include "PixelArtIcon.h"

#include <QImage>
#include <QPainter>

namespace {

// A copy of the art's pixels, which are laid out as `format` lays out its own.
QImage ImageOf(const PixelArt& art, QImage::Format format) {
    const QImage view(reinterpret_cast<const uchar*>(art.Pixels.data()), art.Width, art.Height,
                      static_cast<qsizetype>(art.Width) * 4, format);
    return view.copy();
}

QImage StripImage(Glyph glyph) {
    const PixelArt normal = GlyphPicture(glyph);
    const int side = normal.Width;
    QImage strip(2 * side, side, QImage::Format_RGB32);
    QPainter painter(&strip);
    painter.drawImage(0, 0, ImageOf(normal, QImage::Format_RGB32));
    painter.drawImage(side, 0, ImageOf(DisabledGlyph(normal), QImage::Format_RGB32));
    return strip;
}

}  // namespace

QPixmap GlyphStrip(Glyph glyph) { return QPixmap::fromImage(StripImage(glyph)); }

// The two halves of the strip, made without the strip itself.
QIcon GlyphIcon(Glyph glyph) {
    const PixelArt normal = GlyphPicture(glyph);
    return PixelArtIcon(ImageOf(WithoutOlive(normal), QImage::Format_ARGB32),
                        ImageOf(WithoutOlive(DisabledGlyph(normal)), QImage::Format_ARGB32));
}

int GlyphSide(Glyph glyph) { return GlyphPicture(glyph).Width; }

QImage ProgramIconImage() { return ImageOf(ProgramIconPicture(), QImage::Format_ARGB32); }

QPixmap ProgramIconPixmap() { return QPixmap::fromImage(ProgramIconImage()); }

QIcon ProgramIcon() { return PixelArtIcon(ProgramIconImage()); }

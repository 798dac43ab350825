#include "Glyphs.h"

#include "PixelArt.h"
#include "PixelArtIcon.h"

#include <QImage>

namespace {

// A copy of the art's pixels, which are laid out as `format` lays out its own.
QImage ImageOf(const PixelArt& art, QImage::Format format) {
    const QImage view(reinterpret_cast<const uchar*>(art.Pixels.data()), art.Width, art.Height,
                      static_cast<qsizetype>(art.Width) * 4, format);
    return view.copy();
}

}  // namespace

QIcon GlyphIcon(Glyph glyph) {
    const PixelArt normal = GlyphPicture(glyph);
    return PixelArtIcon(ImageOf(WithoutOlive(normal), QImage::Format_ARGB32),
                        ImageOf(WithoutOlive(DisabledGlyph(normal)), QImage::Format_ARGB32));
}

int GlyphSide(Glyph glyph) { return GlyphPicture(glyph).Width; }

QImage ProgramIconImage() { return ImageOf(ProgramIconPicture(), QImage::Format_ARGB32); }

QIcon ProgramIcon() { return PixelArtIcon(ProgramIconImage()); }

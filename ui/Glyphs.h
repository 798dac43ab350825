#pragma once

// The button glyphs and the program's icon as Qt images, from the pixel art of art/.

#include "Glyph.h"

#include <QIcon>
#include <QImage>

// The glyph for a button: the art's normal image and the disabled one made from it (a
// grey embossed outline), olive made transparent, shown in whole-pixel blocks at any
// whole scale factor.
QIcon GlyphIcon(Glyph glyph);

// The width and height of the glyph's picture, in pixels.
int GlyphSide(Glyph glyph);

// The program's icon, 32 x 32 in 16 colours, transparent where it has no picture. The
// icon shows it in whole-pixel blocks at any whole scale factor.
QImage ProgramIconImage();
QIcon ProgramIcon();

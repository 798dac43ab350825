#pragma once

// The button glyphs and the program's icon, drawn as pixel art kept in the source.

#include <QIcon>
#include <QImage>
#include <QPixmap>

enum class Glyph {
    Start,   // green check mark, 18 x 18
    Help,    // teal question mark, 18 x 18
    Close,   // dark red X, 18 x 18
    Left,    // red arrow pointing left, 16 x 16
    Rotate,  // two green curved arrows chasing each other, 18 x 18
    Right,   // red arrow pointing right, 16 x 16
    Down,    // red arrow pointing down, 16 x 16
};

// The glyph picture as stored: the normal image and the disabled one (a grey embossed
// outline) side by side, olive background included.
QPixmap GlyphStrip(Glyph glyph);

// The glyph for a button: the normal and the disabled image, olive made transparent,
// shown in whole-pixel blocks at any whole scale factor.
QIcon GlyphIcon(Glyph glyph);

// The program's icon, 32 x 32 in 16 colours, transparent where it has no picture. The
// icon shows it in whole-pixel blocks at any whole scale factor.
QPixmap ProgramIconPixmap();
QImage ProgramIconImage();
QIcon ProgramIcon();

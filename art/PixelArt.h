#pragma once

// The pixel art read from its XPM text, and the images derived from it, in standard C++
// so that every front end shows the very same pixels.

#include "Glyph.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// A picture as 32-bit pixels 0xAARRGGBB, row by row from the top: the layout of Qt's
// 32-bit images, so a front end can take the pixels as they stand.
struct PixelArt {
    int Width{};
    int Height{};
    std::vector<std::uint32_t> Pixels;

    bool IsEmpty() const { return Pixels.empty(); }
    std::uint32_t At(int x, int y) const { return Pixels[Index(x, y)]; }
    std::uint32_t& At(int x, int y) { return Pixels[Index(x, y)]; }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
               static_cast<std::size_t>(x);
    }
};

namespace ArtColour {
inline constexpr std::uint32_t Olive = 0xFF808000;        // the glyphs' background
inline constexpr std::uint32_t EmbossLight = 0xFFFFFFFF;  // a disabled glyph's white copy
inline constexpr std::uint32_t EmbossShade = 0xFF808080;  // a disabled glyph's grey shape
inline constexpr std::uint32_t Transparent = 0x00000000;  // "None" in XPM
}  // namespace ArtColour

// XPM text, one string a line: "WIDTH HEIGHT COLOURS CHARS", the colours as #RRGGBB or
// None, then the rows. Text it cannot read, or that does not match its own size, gives
// an empty picture.
PixelArt ReadXpm(std::span<const char* const> lines);

// A glyph's normal image, on olive.
PixelArt GlyphPicture(Glyph glyph);

// The image a disabled button shows: the glyph's shape in grey over a white copy one
// pixel down and right, on olive.
PixelArt DisabledGlyph(const PixelArt& normal);

// The picture with olive made transparent, as a button shows it.
PixelArt WithoutOlive(PixelArt art);

// The program's icon, 32 x 32 in 16 colours, transparent where it has no picture.
PixelArt ProgramIconPicture();

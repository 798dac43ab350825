#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The glyphs of the buttons, each a picture of art/GlyphArt.h.
enum class Glyph : std::uint8_t {
    Start,   // green check mark, 18 x 18
    Help,    // teal question mark, 18 x 18
    Close,   // dark red X, 18 x 18
    Left,    // red arrow pointing left, 16 x 16
    Rotate,  // two green curved arrows chasing each other, 18 x 18
    Right,   // red arrow pointing right, 16 x 16
    Down,    // red arrow pointing down, 16 x 16
    Count    // no glyph: their number, the size of every table indexed by Glyph
};
inline constexpr std::size_t GlyphCount = static_cast<std::size_t>(Glyph::Count);

// Each glyph's name, as its picture is named in the art.
constexpr std::string_view NameOf(Glyph glyph) {
    constexpr auto names =
        std::to_array<std::string_view>({"Start", "Help", "Close", "Left", "Rotate", "Right", "Down"});
    static_assert(names.size() == GlyphCount, "one name for each glyph");
    return names[static_cast<std::size_t>(glyph)];
}

// The XPM reader, the disabled glyph and the transparent background, on small pictures
// drawn as XPM text.

#include "PixelArt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace ArtColour;

// Gives the size and one eight-digit ARGB value per pixel, such as FF00800A, so that a failed
// comparison shows the pixels.
std::string Describe(const PixelArt& art) {
    std::string text = std::to_string(art.Width) + " x " + std::to_string(art.Height) + ":";
    char pixel[10];
    for (std::uint32_t each : art.Pixels) {
        std::snprintf(pixel, sizeof pixel, " %08X", static_cast<unsigned>(each));
        text += pixel;
    }
    return text;
}

}  // namespace

// Two characters a pixel, "None" in any case, several contexts on a colour line.
TEST(ReadXpm, ReadsSizeColoursAndRows) {
    // Three pixels of two characters make each row six characters long. The r1 line puts another
    // context, s, before c, and g2 has a lower-case hex digit: #00800a must come out opaque, as
    // 0xFF00800A.
    const char* const xpm[] = {
        "3 2 3 2",
        ".. c None",
        "r1 s red c #FF0000",
        "g2 c #00800a",
        "..r1g2",
        "g2r1..",
    };
    const PixelArt art = ReadXpm(xpm);
    ASSERT_EQ(art.Width, 3);
    ASSERT_EQ(art.Height, 2);
    EXPECT_EQ(art.Pixels, (std::vector<std::uint32_t>{Transparent, 0xFFFF0000, 0xFF00800A,
                                                       0xFF00800A, 0xFFFF0000, Transparent}))
        << Describe(art);

    const char* const upper[] = {"1 1 1 1", "x c NONE", "x"};
    EXPECT_EQ(ReadXpm(upper).Pixels, std::vector<std::uint32_t>{Transparent});
}

// One text the reader must refuse; the name becomes the test's suffix, so it holds letters only
// and is used once.
struct BadXpm {
    const char* name;
    std::vector<const char*> lines;
};
// GoogleTest finds this by the argument's type and prints the name; otherwise it would dump the
// struct's bytes.
void PrintTo(const BadXpm& bad, std::ostream* os) { *os << bad.name; }

class ReadXpmRefuses : public ::testing::TestWithParam<BadXpm> {};

TEST_P(ReadXpmRefuses, TextThatDoesNotMatchItself) {
    const PixelArt art = ReadXpm(GetParam().lines);
    EXPECT_TRUE(art.IsEmpty()) << Describe(art);
}

// The rest of each text is kept consistent, so that one mismatch decides. In ZeroWidth the empty
// row agrees with the width, so only the 0 itself can be refused; in UnknownKey the row has its
// full 2 characters.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadXpmRefuses,
    ::testing::Values(
        BadXpm{"NoLines", {}},
        BadXpm{"HeaderWithoutCharsPerPixel", {"2 1 1", ". c #000000", ".."}},
        BadXpm{"ZeroWidth", {"0 1 1 1", ". c #000000", ""}},
        BadXpm{"RowTooShort", {"2 1 1 1", ". c #000000", "."}},
        BadXpm{"RowTooLong", {"2 1 1 1", ". c #000000", "..."}},
        BadXpm{"RowMissing", {"2 2 1 1", ". c #000000", ".."}},
        BadXpm{"RowTooMany", {"2 1 1 1", ". c #000000", "..", ".."}},
        BadXpm{"UnknownKey", {"2 1 1 1", ". c #000000", ".x"}},
        BadXpm{"ColourNamedNotHex", {"1 1 1 1", ". c red", "."}},
        BadXpm{"ColourTooShort", {"1 1 1 1", ". c #FFF", "."}},
        BadXpm{"ColourNotHex", {"1 1 1 1", ". c #12345G", "."}},
        BadXpm{"NoColourContext", {"1 1 1 1", ". m #000000", "."}},
        BadXpm{"NullRow", {"1 1 1 1", ". c #000000", nullptr}}),
    [](const auto& info) { return std::string(info.param.name); });

// Grey where the shape is, white one pixel down and right of it where the shape is not;
// a shape pixel on the last row or column throws no white off the picture.
TEST(DisabledGlyph, IsTheShapeInGreyOverAWhiteCopyOneDownAndRight) {
    const char* const normal[] = {
        "5 4 3 1",
        ". c #808000",
        "r c #FF0000",
        "g c #008000",
        "rg...",
        ".r..r",
        ".....",
        "...rr",
    };
    // The shape pixel at row 0, column 1 puts white at row 1, column 2. The one at row 0, column 0
    // points at row 1, column 1, which is shape itself and stays grey.
    const char* const disabled[] = {
        "5 4 3 1",
        ". c #808000",
        "s c #808080",
        "w c #FFFFFF",
        "ss...",
        ".sw.s",
        "..w..",
        "...ss",
    };
    const PixelArt art = ReadXpm(normal);
    // If both pictures were refused, two empty descriptions could match and the test would prove
    // nothing.
    ASSERT_FALSE(art.IsEmpty());
    const PixelArt shown = DisabledGlyph(art);
    EXPECT_EQ(Describe(shown), Describe(ReadXpm(disabled)));
}

TEST(WithoutOlive, ClearsOnlyTheOlivePixels) {
    // #808001 is one step of blue away from olive and must stay opaque, so the match has to be
    // exact.
    const char* const xpm[] = {"4 1 4 1", ". c #808000", "o c #808001", "k c #000000",
                               "n c None", ".okn"};
    EXPECT_EQ(WithoutOlive(ReadXpm(xpm)).Pixels,
              (std::vector<std::uint32_t>{Transparent, 0xFF808001, 0xFF000000, Transparent}));
}

// The toolkit-free painter of the windows' face, frames and buttons: the buttons' looks
// against the desktop window's pictures of them at one pixel per pixel, the glyphs' places,
// the frames' edges, and a button of a height the pictures never had.

#include "ButtonArt.h"
#include "HelpLayout.h"
#include "Layout.h"
#include "PixelArt.h"
#include "Texts.h"
#include "WindowPainter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The desktop window's push buttons 21 pixels high as its style drew them at ratio 1,
// enabled and disabled: for each row from the top the grey levels of the three columns at
// the left, of every column between, and of the three at the right.
const std::vector<std::string_view> Enabled21{
    "efcbbeabbecdef",
    "cbccfdfdfdcbcc",
    "befcfcfcfcfcbe",
    "abfbfbfbfbfbab",
    "abfbfafafafbab",
    "abfaf9f9f9faab",
    "abf9f8f8f8f9ab",
    "abf9f8f8f8f9ab",
    "abf8f7f7f7f8ab",
    "abf7f6f6f6f7ab",
    "abf6f5f5f5f6ab",
    "abf5f4f4f4f5ab",
    "abf4f3f3f3f4ab",
    "abf4f2f2f2f4ab",
    "abf3f1f1f1f3ab",
    "abf2f0f0f0f2ab",
    "abf1efefeff1ab",
    "abf0eeeeeef0ab",
    "bceeefedefeebc",
    "cbc5edeeedc4cb",
    "efcabcabbccbef",
};
const std::vector<std::string_view> Disabled21{
    "efd9d2c4d2daef",
    "d9dafdfdfddbd9",
    "d1fcfcfcfcfcd1",
    "c4fbfbfbfbfbc4",
    "c4fbfafafafbc4",
    "c4faf9f9f9fac4",
    "c4f9f8f8f8f9c4",
    "c4f9f8f8f8f9c4",
    "c4f8f7f7f7f8c4",
    "c4f7f6f6f6f7c4",
    "c4f6f5f5f5f6c4",
    "c4f5f4f4f4f5c4",
    "c4f4f3f3f3f4c4",
    "c4f4f2f2f2f4c4",
    "c4f3f1f1f1f3c4",
    "c4f2f0f0f0f2c4",
    "c4f1efefeff1c4",
    "c4f0eeeeeef0c4",
    "cfeeefedefeecf",
    "d8d4edeeedd4d8",
    "efd7cfc4cfd8ef",
};

std::uint32_t Grey(std::string_view hex) {
    const auto level = static_cast<std::uint32_t>(std::stoul(std::string(hex), nullptr, 16));
    return 0xff000000u | level << 16 | level << 8 | level;
}

// The seven colours a row of a button's face shows, as the buffer holds them.
std::vector<std::uint32_t> FaceRow(const PixelBuffer& buffer, PixelRect place, int y) {
    const int top = place.Top + y;
    const int r = place.Right();
    return {buffer.At(place.Left, top), buffer.At(place.Left + 1, top), buffer.At(place.Left + 2, top),
            buffer.At(place.Left + place.Width / 2, top),
            buffer.At(r - 3, top), buffer.At(r - 2, top), buffer.At(r - 1, top)};
}

std::vector<std::uint32_t> PictureRow(std::string_view levels, int shade) {
    std::vector<std::uint32_t> row;
    for (std::size_t i = 0; i < 14; i += 2) row.push_back(Grey(levels.substr(i, 2)) - shade * 0x010101u);
    return row;
}

// Every column between the three at each side has the middle one's colour.
bool MiddleIsEven(const PixelBuffer& buffer, PixelRect place, int y) {
    for (int x = place.Left + 3; x < place.Right() - 3; ++x)
        if (buffer.At(x, place.Top + y) != buffer.At(place.Left + 3, place.Top + y)) return false;
    return true;
}

struct LookCase {
    const char* name;
    ButtonLook look;
    const std::vector<std::string_view>* picture;
    int shade;  // how much darker than the picture the rows inside the top and bottom are
};
void PrintTo(const LookCase& c, std::ostream* os) { *os << c.name; }

class ButtonLooksAt21 : public ::testing::TestWithParam<LookCase> {};

TEST_P(ButtonLooksAt21, MatchTheDesktopPictureRowByRow) {
    const LookCase& c = GetParam();
    PixelBuffer buffer;
    const PixelRect place{2, 3, 40, 21};
    buffer.Allocate(50, 30, PixelFormat::Argb32);
    PaintButtonFace(buffer, place, c.look);
    for (int y = 0; y < place.Height; ++y) {
        const int shade = y > 0 && y < place.Height - 1 ? c.shade : 0;
        EXPECT_EQ(FaceRow(buffer, place, y), PictureRow((*c.picture)[static_cast<std::size_t>(y)], shade))
            << "row " << y;
        EXPECT_TRUE(MiddleIsEven(buffer, place, y)) << "row " << y;
    }
    EXPECT_EQ(buffer.At(1, 3), PixelBuffer::Unpainted) << "the face stays inside its place";
    EXPECT_EQ(buffer.At(42, 23), PixelBuffer::Unpainted) << "the face stays inside its place";
}

INSTANTIATE_TEST_SUITE_P(WindowPainter, ButtonLooksAt21,
                         ::testing::Values(LookCase{"Up", ButtonLook::Up, &Enabled21, 0},
                                           LookCase{"Disabled", ButtonLook::Disabled, &Disabled21, 0},
                                           LookCase{"Down", ButtonLook::Down, &Enabled21, 16}));

// At 20 rows every row of the reference shows once; at any height the edges keep their
// three rows at the top and bottom, and the band between darkens downwards by whole rows
// taken from the reference band, none left out once the button is at least as high.
TEST(WindowPainter, AButtonOfAnyHeightKeepsItsEdgesAndItsBand) {
    for (int height : {7, 12, 20, 22, 23, 40}) {
        PixelBuffer buffer;
        const PixelRect place{0, 0, 30, height};
        buffer.Allocate(30, height, PixelFormat::Rgba8888);
        PaintButtonFace(buffer, place, ButtonLook::Up);
        std::vector<std::vector<std::uint32_t>> rows;
        for (int y = 0; y < height; ++y) rows.push_back(FaceRow(buffer, place, y));
        for (int y = 0; y < 3; ++y) {
            EXPECT_EQ(rows[static_cast<std::size_t>(y)], PictureRow(Enabled21[static_cast<std::size_t>(y)], 0))
                << "height " << height << ", top row " << y;
            EXPECT_EQ(rows[static_cast<std::size_t>(height - 3 + y)], PictureRow(Enabled21[18 + static_cast<std::size_t>(y)], 0))
                << "height " << height << ", bottom row " << y;
        }
        for (int y = 4; y < height - 3; ++y)
            EXPECT_LE(rows[static_cast<std::size_t>(y)][3], rows[static_cast<std::size_t>(y - 1)][3])
                << "height " << height << ", row " << y;
        if (height >= 20) {
            // The band's lightest and darkest rows are the reference's.
            EXPECT_EQ(rows[3], PictureRow(Enabled21[3], 0)) << "height " << height;
            EXPECT_EQ(rows[static_cast<std::size_t>(height - 4)], PictureRow(Enabled21[17], 0)) << "height " << height;
        }
    }
}

// The picture's opaque pixels stand at `at`; every transparent one shows what is under it.
std::string GlyphMismatch(const PixelBuffer& buffer, const PixelArt& art, PixelPoint at, const PixelBuffer& bare) {
    for (int y = 0; y < art.Height; ++y)
        for (int x = 0; x < art.Width; ++x) {
            const std::uint32_t want = art.At(x, y) >> 24 ? art.At(x, y) : bare.At(at.X + x, at.Y + y);
            if (buffer.At(at.X + x, at.Y + y) != want) return "pixel +" + std::to_string(x) + ",+" + std::to_string(y);
        }
    return {};
}

struct GlyphCase {
    Button button;
    PixelPoint offset;  // the glyph's top-left in the button's place
};
void PrintTo(const GlyphCase& c, std::ostream* os) { *os << NameOf(c.button); }

class GlyphPlaces : public ::testing::TestWithParam<GlyphCase> {};

// Beside a caption the glyph stands 3 pixels from the left, alone in the middle; in the
// middle of the height either way. Disabled, the button shows the embossed picture.
TEST_P(GlyphPlaces, TheGlyphStandsWhereTheDesktopHadItInEveryLook) {
    const WindowPainter painter;
    const Button button = GetParam().button;
    const PixelRect place = MainWindowLayout.Place(ControlOf(button));
    const PixelPoint at{place.Left + GetParam().offset.X, place.Top + GetParam().offset.Y};
    for (ButtonLook look : {ButtonLook::Up, ButtonLook::Down, ButtonLook::Disabled}) {
        PixelBuffer buffer;
        PixelBuffer bare;
        for (PixelBuffer* b : {&buffer, &bare})
            b->Allocate(MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight, PixelFormat::Argb32);
        painter.PaintButton(buffer, button, look);
        PaintButtonFace(bare, place, look);
        const PixelArt& art = painter.GlyphArtOf(*FaceOf(button).Picture, look != ButtonLook::Disabled);
        EXPECT_EQ(GlyphMismatch(buffer, art, at, bare), "") << "look " << static_cast<int>(look);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowPainter, GlyphPlaces,
                         ::testing::Values(GlyphCase{Button::MoveLeft, {2, 2}}, GlyphCase{Button::Rotate, {1, 1}},
                                           GlyphCase{Button::Put, {2, 2}}, GlyphCase{Button::Start, {3, 1}},
                                           GlyphCase{Button::Close, {3, 1}}, GlyphCase{Button::Help, {3, 1}}));

TEST(WindowPainter, TheHelpCancelShowsTheCloseGlyphBesideItsCaption) {
    const WindowPainter painter;
    PixelBuffer buffer;
    PixelBuffer bare;
    for (PixelBuffer* b : {&buffer, &bare}) b->Allocate(HelpLayout.ClientWidth, HelpLayout.ClientHeight, PixelFormat::Argb32);
    painter.PaintHelpWindow(buffer, ButtonLook::Up);
    const PixelRect cancel = painter.PaintHelpCancel(bare, ButtonLook::Up);
    EXPECT_EQ(GlyphMismatch(buffer, painter.GlyphArtOf(Glyph::Close, true), {cancel.Left + 3, cancel.Top + 2}, bare), "");
    EXPECT_EQ(painter.GlyphArtOf(Glyph::Close, true).Width, 18);
}

// Lowered: shadow at the top and left, the bottom-left corner too; raised, the reverse.
TEST(WindowPainter, FramesAreLoweredInTheMainWindowAndRaisedAroundTheHelpIcon) {
    using namespace WindowColour;
    const WindowPainter painter;
    PixelBuffer main;
    main.Allocate(MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight, PixelFormat::Rgba8888);
    painter.PaintMainWindow(main, {});
    const PixelRect level = MainWindowLayout.Place(Control::Bevel1);
    EXPECT_EQ(main.At(level.Left, level.Top), Shadow);
    EXPECT_EQ(main.At(level.Left, level.Bottom() - 1), Shadow);
    EXPECT_EQ(main.At(level.Right() - 1, level.Top), Highlight);
    EXPECT_EQ(main.At(level.Right() - 1, level.Bottom() - 1), Highlight);
    EXPECT_EQ(main.At(level.Left + 1, level.Top + 1), Face);
    EXPECT_EQ(main.At(0, 0), Face);

    PixelBuffer help;
    help.Allocate(HelpLayout.ClientWidth, HelpLayout.ClientHeight, PixelFormat::Argb32);
    painter.PaintHelpWindow(help, ButtonLook::Up);
    for (const HelpItem& item : HelpItems) {
        if (item.Kind != HelpKind::RaisedFrame) continue;
        EXPECT_EQ(help.At(item.Place.Left, item.Place.Bottom() - 1), Highlight) << item.Name;
        EXPECT_EQ(help.At(item.Place.Right() - 1, item.Place.Top), Shadow) << item.Name;
    }
}

// A frame declared after a button that it crosses stays over the button in every look;
// where the layout has none, there is nothing to see.
TEST(WindowPainter, AFrameDeclaredLaterStaysOverTheButtonItCrosses) {
    const WindowPainter painter;
    PixelBuffer buffer;
    buffer.Allocate(MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight, PixelFormat::Argb32);
    painter.PaintMainWindow(buffer, {});
    int crossed = 0;
    for (Button button : ValuesOf<Button>()) {
        const PixelRect place = painter.PaintButton(buffer, button, ButtonLook::Down);
        for (Control later : ValuesOf<Control>()) {
            const PixelRect frame = MainWindowLayout.Place(later);
            if (IndexOf(later) <= IndexOf(ControlOf(button)) || KindOf(later) != ControlKind::Frame) continue;
            for (int x = frame.Left + 1; x < frame.Right() - 1; ++x) {
                for (const auto& [y, colour] : {std::pair{frame.Top, WindowColour::Shadow},
                                                 std::pair{frame.Bottom() - 1, WindowColour::Highlight}}) {
                    if (x < place.Left || x >= place.Right() || y < place.Top || y >= place.Bottom()) continue;
                    EXPECT_EQ(buffer.At(x, y), colour) << NameOf(button) << " under " << NameOf(later) << " at " << x;
                    ++crossed;
                }
            }
        }
    }
    if (crossed == 0) GTEST_SKIP() << "no frame of the layout crosses a button";
}

// The icon stands in its place, its transparent pixels showing the face.
TEST(WindowPainter, TheHelpWindowShowsTheIconOnItsFace) {
    const WindowPainter painter;
    PixelBuffer help;
    help.Allocate(HelpLayout.ClientWidth, HelpLayout.ClientHeight, PixelFormat::Argb32);
    painter.PaintHelpWindow(help, ButtonLook::Up);
    const PixelArt icon = ProgramIconPicture();
    for (const HelpItem& item : HelpItems) {
        if (item.Kind != HelpKind::Picture) continue;
        for (int y = 0; y < icon.Height; ++y)
            for (int x = 0; x < icon.Width; ++x) {
                const std::uint32_t want = icon.At(x, y) >> 24 ? icon.At(x, y) : WindowColour::Face;
                ASSERT_EQ(help.At(item.Place.Left + x, item.Place.Top + y), want) << x << "," << y;
            }
    }
}

}  // namespace

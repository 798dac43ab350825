/*
 * Turns the layout tables into pixels in the caller's PixelBuffer. A full paint of either window
 * fills the buffer with the face colour, then walks its table in order, so a later entry stands
 * over an earlier one; PaintButton and PaintHelpCancel redraw one button over a window already
 * painted. Both routes build a button in layers, the face row by row and then the glyph, with the
 * main window's crossing frames last. The painter keeps only the pictures its constructor
 * prepares, so callers pass the looks with every paint.
 */
#include "WindowPainter.h"

#include "ButtonArt.h"
#include "HelpLayout.h"
#include "Layout.h"
#include "Texts.h"

namespace {

// `level` must lie in 0 to 255: a larger or negative one would spill into the neighbouring
// channels. 159 (0x9f) gives 0xff9f9f9f.
constexpr std::uint32_t Grey(int level) {
    const auto v = static_cast<std::uint32_t>(level);
    return 0xff000000u | v << 16 | v << 8 | v;
}

// The reference row a button of `height` rows shows in its row `y`: the edges as they
// are, the band between stretched or shrunk by whole rows. A quarter row's offset keeps
// the reference height's rows as they are and, one row taller, doubles the band's fourth.
constexpr int ReferenceRow(int y, int height) {
    using namespace ButtonArt;
    if (y < EdgeRows) return y;
    // Counted from the bottom, so the last row, height - 1, takes the reference's last row at any
    // height.
    if (y >= height - EdgeRows) return ReferenceHeight - (height - y);
    // At least 1 here, since a `y` that passed both tests lies between the edges; the division
    // below relies on it.
    const int rows = height - 2 * EdgeRows;
    // The quotient is the band row scaled by BandRows / rows, plus a quarter, rounded down. It
    // stays inside the band while `rows` is under 4 * BandRows; from there on the last row takes
    // the first bottom edge row.
    return EdgeRows + (4 * (y - EdgeRows) * BandRows + rows) / (4 * rows);
}

// A button's look reaches its middle from both sides, so it needs this much room.
constexpr int SmallestButtonSide = 2 * ButtonArt::EdgeRows;

constexpr bool EveryButtonHasRoom() {
    for (Button button : ValuesOf<Button>()) {
        const PixelRect place = MainWindowLayout.Place(ControlOf(button));
        if (place.Width < SmallestButtonSide || place.Height < SmallestButtonSide) return false;
    }
    return true;
}
static_assert(EveryButtonHasRoom(), "every button is large enough for its edges");

// Right and Bottom are one past the end, so rectangles that merely touch do not overlap: columns 0
// to 9 and a Left of 10 fail at 10 < 10.
constexpr bool Overlap(PixelRect a, PixelRect b) {
    return a.Left < b.Right() && b.Left < a.Right() && a.Top < b.Bottom() && b.Top < a.Bottom();
}

constexpr std::size_t CancelItem() {
    for (std::size_t i = 0; i < HelpItems.size(); ++i)
        if (HelpItems[i].Kind == HelpKind::CancelButton) return i;
    // Stands for "not found"; CancelPlace() indexes with the result untested, so HelpItems must
    // hold a CancelButton.
    return HelpItems.size();
}

constexpr PixelRect CancelPlace() { return HelpItems[CancelItem()].Place; }

}  // namespace

void PaintFrame(PixelBuffer& buffer, PixelRect place, bool raised) {
    using namespace WindowColour;
    const std::uint32_t topLeft = raised ? Highlight : Shadow;
    const std::uint32_t bottomRight = raised ? Shadow : Highlight;
    const int x = place.Left;
    const int y = place.Top;
    const int w = place.Width;
    const int h = place.Height;
    // The top row stops one pixel short of the right and the bottom row starts one pixel in, so
    // those two corners belong to the side columns alone and the order of the four fills does not
    // matter.
    buffer.Fill({x, y, 1, h}, topLeft);
    buffer.Fill({x, y, w - 1, 1}, topLeft);
    buffer.Fill({x + w - 1, y, 1, h}, bottomRight);
    buffer.Fill({x + 1, y + h - 1, w - 1, 1}, bottomRight);
}

void PaintPicture(PixelBuffer& buffer, const PixelArt& art, PixelPoint at) {
    for (int y = 0; y < art.Height; ++y)
        for (int x = 0; x < art.Width; ++x)
            if (const std::uint32_t pixel = art.At(x, y); pixel >> 24 != 0) buffer.Set(at.X + x, at.Y + y, pixel);
}

WindowPainter::WindowPainter() : icon_(ProgramIconPicture()) {
    for (Glyph glyph : ValuesOf<Glyph>()) {
        // Kept with its olive until both pictures are made: DisabledGlyph works on the picture as
        // read, and olive turns transparent last.
        const PixelArt normal = GlyphPicture(glyph);
        normal_[IndexOf(glyph)] = WithoutOlive(normal);
        disabled_[IndexOf(glyph)] = WithoutOlive(DisabledGlyph(normal));
    }
}

const PixelArt& WindowPainter::GlyphArtOf(Glyph glyph, bool enabled) const {
    return (enabled ? normal_ : disabled_)[IndexOf(glyph)];
}

std::optional<int> WindowPainter::CaptionLeft(const ButtonFace& face) const {
    if (!face.Picture || face.Caption.empty()) return std::nullopt;
    // Beside a caption the glyph's X depends on neither place nor size, so empty ones serve and
    // the result counts from the button's left edge: a glyph 16 wide gives 3 + 16 + 1 = 20. The
    // enabled picture is measured for every look, so disabling a button does not move its caption.
    return GlyphTopLeft({}, {}, true).X + GlyphArtOf(*face.Picture, true).Width + 1;
}

PixelPoint WindowPainter::GlyphTopLeft(PixelRect place, PixelPoint glyphSize, bool captioned) {
    const int left = captioned ? 3 : (place.Width - glyphSize.X) / 2;
    // An odd spare pixel goes below: a glyph 16 high in a height of 25 has 4 rows above and 5
    // below.
    return {place.Left + left, place.Top + (place.Height - glyphSize.Y) / 2};
}

void WindowPainter::PaintMainWindow(PixelBuffer& buffer, const ButtonLooks& looks) const {
    buffer.Fill(buffer.Area(), WindowColour::Face);
    for (Control control : ValuesOf<Control>()) {
        if (KindOf(control) == ControlKind::Frame) PaintFrame(buffer, MainWindowLayout.Place(control), false);
        if (KindOf(control) != ControlKind::Button) continue;
        const Button button = RowOf(control).Is;
        PaintButton(buffer, button, looks[IndexOf(button)]);
    }
}

// The controls stand one over another in the order the window declares them: a frame
// declared after the button and crossing it is drawn again over it.
PixelRect WindowPainter::PaintButton(PixelBuffer& buffer, Button button, ButtonLook look) const {
    const Control control = ControlOf(button);
    const PixelRect place = MainWindowLayout.Place(control);
    const ButtonFace& face = FaceOf(button);
    PaintButtonFace(buffer, place, look);
    PaintGlyph(buffer, place, face.Picture, !face.Caption.empty(), look);
    for (Control later : ValuesOf<Control>()) {
        const PixelRect frame = MainWindowLayout.Place(later);
        if (IndexOf(later) > IndexOf(control) && KindOf(later) == ControlKind::Frame && Overlap(place, frame))
            PaintFrame(buffer, frame, false);
    }
    // A frame drawn again also reaches past `place`, but with the colours PaintMainWindow gave it
    // there, so only `place` is reported.
    return place;
}

void WindowPainter::PaintHelpWindow(PixelBuffer& buffer, ButtonLook cancel) const {
    buffer.Fill(buffer.Area(), WindowColour::Face);
    for (const HelpItem& item : HelpItems) {
        switch (item.Kind) {
            case HelpKind::LoweredFrame: PaintFrame(buffer, item.Place, false); break;
            case HelpKind::RaisedFrame: PaintFrame(buffer, item.Place, true); break;
            case HelpKind::Picture: PaintPicture(buffer, icon_, {item.Place.Left, item.Place.Top}); break;
            case HelpKind::CancelButton: PaintHelpCancel(buffer, cancel); break;
            // Text kinds leave no pixels here; the front end draws them over the buffer.
            case HelpKind::KeyName:
            case HelpKind::Description:
            case HelpKind::Credit:
            case HelpKind::Count: break;
        }
    }
}

PixelRect WindowPainter::PaintHelpCancel(PixelBuffer& buffer, ButtonLook look) const {
    const PixelRect place = CancelPlace();
    PaintButtonFace(buffer, place, look);
    PaintGlyph(buffer, place, HelpCancelFace.Picture, !HelpCancelFace.Caption.empty(), look);
    return place;
}

// A pressed button is a shade darker inside its top and bottom rows.
void PaintButtonFace(PixelBuffer& buffer, PixelRect place, ButtonLook look) {
    using namespace ButtonArt;
    const Face& face = look == ButtonLook::Disabled ? Disabled : Enabled;
    for (int y = 0; y < place.Height; ++y) {
        const auto& levels = face[static_cast<std::size_t>(ReferenceRow(y, place.Height))];
        const bool shaded = look == ButtonLook::Down && y > 0 && y < place.Height - 1;
        const auto colour = [&](int column) {
            return Grey(levels[static_cast<std::size_t>(column)] - (shaded ? PressedShade : 0));
        };
        const int top = place.Top + y;
        for (int x = 0; x < EdgeColumns; ++x) {
            // A row of levels holds the left columns, one middle level at index EdgeColumns, then
            // the right columns. With three edge columns, a button 20 wide takes levels 0 to 2 on
            // the left, 4 to 6 on the right, and level 3 across the 14 between.
            buffer.Set(place.Left + x, top, colour(x));
            buffer.Set(place.Right() - EdgeColumns + x, top, colour(EdgeColumns + 1 + x));
        }
        buffer.Fill({place.Left + EdgeColumns, top, place.Width - 2 * EdgeColumns, 1}, colour(EdgeColumns));
    }
}

void WindowPainter::PaintGlyph(PixelBuffer& buffer, PixelRect place, std::optional<Glyph> glyph,
                               bool captioned, ButtonLook look) const {
    if (!glyph) return;
    // A pressed button shows the same picture in the same spot as a raised one; only its face
    // darkens.
    const PixelArt& art = GlyphArtOf(*glyph, look != ButtonLook::Disabled);
    PaintPicture(buffer, art, GlyphTopLeft(place, {art.Width, art.Height}, captioned));
}

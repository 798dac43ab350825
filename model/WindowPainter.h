#pragma once

#include "Controls.h"
#include "EnumTable.h"
#include "Glyph.h"
#include "PixelArt.h"
#include "PixelBuffer.h"
#include "PixelRect.h"
#include "Texts.h"

#include <array>
#include <cstdint>
#include <optional>

// How a button looks: raised, held down by the pointer or a key, or disabled.
enum class ButtonLook : std::uint8_t { Up, Down, Disabled, Count };
using ButtonLooks = EnumTable<Button, ButtonLook>;

constexpr ButtonLook LookOf(bool enabled, bool down) {
    if (!enabled) return ButtonLook::Disabled;
    return down ? ButtonLook::Down : ButtonLook::Up;
}

// The colours of the windows' face and of their frames' edges, as 0xffRRGGBB.
namespace WindowColour {
inline constexpr std::uint32_t Face = 0xffefefef;
inline constexpr std::uint32_t Shadow = 0xff9f9f9f;
inline constexpr std::uint32_t Highlight = 0xffffffff;
}  // namespace WindowColour

// Draws every pixel of the main window and of the help window that is not text, at one
// buffer pixel per window pixel, from the layout tables: the face, the frames, the
// buttons in their looks with their glyphs, and the help window's icon. The glass and the
// preview are CellPainter's. A front end shows the buffer enlarged by its whole factor
// and draws only the text over it. The pictures are read once, in the constructor; the
// paints allocate nothing.
class WindowPainter {
public:
    WindowPainter();

    // The main window but the glass cells and the preview: the buffer must cover its
    // client area.
    void PaintMainWindow(PixelBuffer& buffer, const ButtonLooks& looks) const;
    // One button anew, in its look; returns the area drawn.
    PixelRect PaintButton(PixelBuffer& buffer, Button button, ButtonLook look) const;

    // The whole help window, its Cancel button in the given look.
    void PaintHelpWindow(PixelBuffer& buffer, ButtonLook cancel) const;
    // The Cancel button anew; returns the area drawn.
    PixelRect PaintHelpCancel(PixelBuffer& buffer, ButtonLook look) const;

    // Where a button's glyph stands in its place: 3 pixels from the left beside a
    // caption, in the middle alone; in the middle of the height either way.
    static PixelPoint GlyphTopLeft(PixelRect place, PixelPoint glyphSize, bool captioned);

    // The column a button's caption starts from, right of its glyph and a pixel apart;
    // none for a caption without a glyph, which stands in the middle.
    std::optional<int> CaptionLeft(const ButtonFace& face) const;

    // A glyph's picture as the buttons show it, olive transparent, for an enabled or a
    // disabled button.
    const PixelArt& GlyphArtOf(Glyph glyph, bool enabled) const;

private:
    void PaintGlyph(PixelBuffer& buffer, PixelRect place, std::optional<Glyph> glyph, bool captioned,
                    ButtonLook look) const;

    std::array<PixelArt, GlyphCount> normal_{};
    std::array<PixelArt, GlyphCount> disabled_{};
    PixelArt icon_{};
};

// A frame one pixel wide. Lowered: shadow on the top and left, highlight on the bottom
// and right; raised: the reverse. The bottom-left corner takes the top-left colour, the
// top-right one the other.
void PaintFrame(PixelBuffer& buffer, PixelRect place, bool raised);

// A button's face of any size in its look, without its glyph: the reference look's three
// columns at each side and its middle one across the width between, its band stretched
// or shrunk by whole rows to the height.
void PaintButtonFace(PixelBuffer& buffer, PixelRect place, ButtonLook look);

// A picture's opaque pixels, its top-left at `at`; transparent ones leave what is there.
void PaintPicture(PixelBuffer& buffer, const PixelArt& art, PixelPoint at);

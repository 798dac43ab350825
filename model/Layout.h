#pragma once

#include "Controls.h"
#include "EnumTable.h"
#include "Glass.h"
#include "PixelRect.h"

#include <array>
#include <cstdint>
#include <string_view>

// The main window's controls in the order the window declares them, by the names the
// window keeps for them.
enum class Control : std::uint8_t {
    Label1,        // "Level" heading
    Label2,        // "Score" heading
    Label3,        // the level read-out
    Label4,        // the score read-out
    Bevel3,        // the glass frame
    SpeedButton1,  // move left
    SpeedButton2,  // rotate
    SpeedButton3,  // move right
    SpeedButton4,  // step down ("Put")
    SpeedButton5,  // Start
    SpeedButton6,  // Pause
    SpeedButton7,  // Reset
    SpeedButton8,  // Close
    Bevel1,        // the level read-out's frame
    Bevel2,        // the score read-out's frame
    SpeedButton9,  // Help
    Bevel4,        // the preview frame
    Count
};
inline constexpr std::size_t ControlCount = CountOf<Control>;

// The names every front end gives its windows and controls, so that tests, tools and the
// page's markup find them: the page's element ids and the Qt object names are these.
struct NamedControl {
    Control Id;
    std::string_view Name;
};
inline constexpr auto ControlNames = TableOf<Control, NamedControl>({
    {Control::Label1, "Label1"},
    {Control::Label2, "Label2"},
    {Control::Label3, "Label3"},
    {Control::Label4, "Label4"},
    {Control::Bevel3, "Bevel3"},
    {Control::SpeedButton1, "SpeedButton1"},
    {Control::SpeedButton2, "SpeedButton2"},
    {Control::SpeedButton3, "SpeedButton3"},
    {Control::SpeedButton4, "SpeedButton4"},
    {Control::SpeedButton5, "SpeedButton5"},
    {Control::SpeedButton6, "SpeedButton6"},
    {Control::SpeedButton7, "SpeedButton7"},
    {Control::SpeedButton8, "SpeedButton8"},
    {Control::Bevel1, "Bevel1"},
    {Control::Bevel2, "Bevel2"},
    {Control::SpeedButton9, "SpeedButton9"},
    {Control::Bevel4, "Bevel4"},
});
static_assert(InEnumOrder(ControlNames));
inline constexpr std::string_view MainWindowName = "Form1";
inline constexpr std::string_view TimerName = "Timer1";

// The control of each button and of each read-out.
inline constexpr auto ButtonControls = TableOf<Button, Control>({
    Control::SpeedButton1, Control::SpeedButton2, Control::SpeedButton3,
    Control::SpeedButton4, Control::SpeedButton5, Control::SpeedButton6,
    Control::SpeedButton7, Control::SpeedButton8, Control::SpeedButton9,
});
inline constexpr auto ReadoutControls = TableOf<Readout, Control>({Control::Label3, Control::Label4});

// The heading over each read-out.
inline constexpr auto HeadingControls = TableOf<Readout, Control>({Control::Label1, Control::Label2});

constexpr Control ControlOf(Button button) { return ButtonControls[IndexOf(button)]; }
constexpr Control ControlOf(Readout readout) { return ReadoutControls[IndexOf(readout)]; }
constexpr std::string_view NameOf(Control control) { return ControlNames[IndexOf(control)].Name; }
constexpr std::string_view NameOf(Button button) { return NameOf(ControlOf(button)); }
constexpr std::string_view NameOf(Readout readout) { return NameOf(ControlOf(readout)); }

// What a control is, as the tables above say: a button, a read-out, the heading of one,
// or else a frame.
enum class ControlKind : std::uint8_t { Button, Readout, Heading, Frame, Count };

// The value whose row of `controls` holds `control`, or Count for none.
template <typename Enum>
constexpr Enum FindControl(const EnumTable<Enum, Control>& controls, Control control) {
    for (Enum value : ValuesOf<Enum>())
        if (controls[IndexOf(value)] == control) return value;
    return Enum::Count;
}

constexpr ControlKind KindOf(Control control) {
    if (FindControl<Button>(ButtonControls, control) != Button::Count) return ControlKind::Button;
    if (FindControl<Readout>(ReadoutControls, control) != Readout::Count) return ControlKind::Readout;
    if (FindControl<Readout>(HeadingControls, control) != Readout::Count) return ControlKind::Heading;
    return ControlKind::Frame;
}

// No control is two buttons, or a button and a read-out: each row above names its own.
constexpr bool EachControlOnce() {
    int named = 0;
    for (Control control : ValuesOf<Control>()) named += KindOf(control) != ControlKind::Frame ? 1 : 0;
    return named == static_cast<int>(ButtonControls.size() + ReadoutControls.size() + HeadingControls.size());
}
static_assert(EachControlOnce());

// The glass: its cells' side, and its frame, whose inside holds the cells with this
// margin on every side.
inline constexpr int GlassCellSide = 14;
inline constexpr int GlassFrameMargin = 4;
inline constexpr PixelRect GlassFrame{1, 2, GlassCellSide * GlassCols + 2 * GlassFrameMargin,
                                      GlassCellSide * GlassRows + 2 * GlassFrameMargin};

// The windows' font, a free sans serif at the 11-pixel height of the classic 8-point
// dialog font it stands in for.
inline constexpr std::string_view WindowFontFamily = "Liberation Sans";
inline constexpr int WindowFontHeight = 11;

// Where every control stands in the client area, worked out from the glass frame and
// the buttons' sizes. A label's width and height are 0: it is sized to fit its text,
// from the top-left given here. Both front ends place their controls from this one table.
struct WindowLayout {
    int ClientWidth{};
    int ClientHeight{};
    int HeadingHeight{};  // the headings' character height in pixels
    EnumTable<Control, PixelRect> Places{};
    PixelPoint PreviewTopLeft{};  // the top-left pixel of the next-figure preview

    constexpr PixelRect Place(Control control) const { return Places[IndexOf(control)]; }
};

// The sizes and tops are given; the lefts, the client area and the preview follow from
// them and from the glass frame, all at compile time.
constexpr WindowLayout LayOutMainWindow() {
    WindowLayout layout{};
    layout.HeadingHeight = 12;
    auto place = [&layout](Control control) -> PixelRect& { return layout.Places[IndexOf(control)]; };
    place(Control::Label1) = {0, 171, 0, 0};
    place(Control::Label2) = {0, 206, 0, 0};
    place(Control::Label3) = {0, 188, 0, 0};
    place(Control::Label4) = {0, 223, 0, 0};
    place(Control::SpeedButton1) = {0, 126, 21, 21};
    place(Control::SpeedButton2) = {0, 126, 21, 21};
    place(Control::SpeedButton3) = {0, 126, 21, 21};
    place(Control::SpeedButton4) = {0, 148, 21, 21};
    place(Control::SpeedButton5) = {0, 4, 62, 20};
    place(Control::SpeedButton6) = {0, 26, 62, 21};
    place(Control::SpeedButton7) = {0, 49, 62, 20};
    place(Control::SpeedButton8) = {0, 247, 62, 21};
    place(Control::Bevel1) = {0, 185, 62, 18};
    place(Control::Bevel2) = {0, 220, 62, 17};
    place(Control::SpeedButton9) = {0, 72, 62, 20};

    const PixelRect glassFrame = GlassFrame;
    place(Control::Bevel3) = glassFrame;
    const PixelRect start = place(Control::SpeedButton5);
    layout.ClientWidth = glassFrame.Width + start.Width + 12;
    layout.ClientHeight = glassFrame.Height + 8;

    place(Control::SpeedButton1).Left = glassFrame.Width + 6;
    place(Control::SpeedButton2).Left = place(Control::SpeedButton1).Right() + 1;
    place(Control::SpeedButton3).Left = place(Control::SpeedButton2).Right() + 1;
    place(Control::SpeedButton4).Left = place(Control::SpeedButton2).Left;

    place(Control::SpeedButton5).Left = glassFrame.Width + 8;
    for (Control button : {Control::SpeedButton6, Control::SpeedButton7, Control::SpeedButton8,
                           Control::SpeedButton9})
        place(button).Left = place(Control::SpeedButton5).Left;

    place(Control::Label1).Left = glassFrame.Width + 8;
    for (Control control : {Control::Label2, Control::Bevel1, Control::Bevel2})
        place(control).Left = place(Control::Label1).Left;
    place(Control::Bevel1).Width = start.Width;
    place(Control::Bevel2).Width = start.Width;
    place(Control::Label3).Left = place(Control::Bevel1).Left + 4;
    place(Control::Label4).Left = place(Control::Bevel1).Left + 4;

    const PixelRect help = place(Control::SpeedButton9);
    const int previewLeft = help.Left + help.Width / 4;
    place(Control::Bevel4) = {previewLeft - 4, help.Bottom() + 4, 44, 31};
    layout.PreviewTopLeft = {previewLeft, help.Bottom() + 8};
    return layout;
}

inline constexpr WindowLayout MainWindowLayout = LayOutMainWindow();

// Every control is placed, and every button has a size: a control added to the enum and
// forgotten here would stand in the corner with nothing to click.
constexpr bool EveryControlPlaced(const WindowLayout& layout) {
    for (Control control : ValuesOf<Control>()) {
        if (layout.Place(control) == PixelRect{}) return false;
    }
    for (Button button : ValuesOf<Button>())
        if (layout.Place(ControlOf(button)).IsEmpty()) return false;
    return true;
}
static_assert(EveryControlPlaced(MainWindowLayout));

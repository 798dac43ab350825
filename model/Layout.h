#pragma once

#include "Controls.h"
#include "EnumTable.h"
#include "Glass.h"
#include "LayoutRules.h"
#include "PixelRect.h"
#include "Texts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// The main window's controls in the order the window declares them, which is the order
// they stand one over another, by the names the window keeps for them.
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

inline constexpr std::string_view MainWindowName = "Form1";
inline constexpr std::string_view TimerName = "Timer1";

enum class ControlKind : std::uint8_t { Button, Readout, Heading, Frame, Count };

// What a button does when it is clicked: the window model runs the command of each
// (WindowModel.cpp), and a table there, one body for each, stops the build when one lacks it.
enum class ButtonCommand : std::uint8_t {
    MoveLeft,
    Rotate,
    MoveRight,
    StepDown,
    Start,
    PauseOrGoOn,
    Reset,
    AskClose,
    ShowHelp,
    Count  // none: a control that is no button
};

// Everything about one control of the main window. A label's place has no width and
// height: it is sized to fit its text from that top-left corner. A button's caption marks
// its access key with "&"; a button with no caption shows its glyph alone and is named by
// its hint; its glyph stands left of its caption. A read-out and its heading name the
// read-out they belong to; the heading's caption is the read-out's name.
struct ControlRow {
    Control Id;
    std::string_view Name;
    ControlKind Kind;
    PixelRect Place;
    std::string_view Caption{};
    std::string_view Hint{};
    std::optional<Glyph> Picture{};
    Button Is{Button::Count};        // a button's number
    Readout Shows{Readout::Count};   // the read-out of a read-out or of a heading
    StateSet EnabledIn{};            // a button's
    ButtonCommand Does{ButtonCommand::Count};  // a button's
};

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

// The column right of the glass, and the four small buttons' block at its left.
inline constexpr int ColumnLeft = GlassFrame.Right() + 7;
inline constexpr int ColumnWidth = 62;
inline constexpr int SmallSide = 21;
constexpr int SmallLeft(int column) { return GlassFrame.Right() + 5 + column * (SmallSide + 1); }
// The preview stands under Help, a quarter of its width in.
inline constexpr PixelRect HelpPlace{ColumnLeft, 72, ColumnWidth, 20};
inline constexpr PixelPoint PreviewCorner{HelpPlace.Left + HelpPlace.Width / 4, HelpPlace.Bottom() + 8};

inline constexpr auto MainControls = TableOf<Control, ControlRow>({
    {.Id = Control::Label1, .Name = "Label1", .Kind = ControlKind::Heading, .Place = {ColumnLeft, 171, 0, 0},
     .Caption = "Level", .Shows = Readout::Level},
    {.Id = Control::Label2, .Name = "Label2", .Kind = ControlKind::Heading, .Place = {ColumnLeft, 206, 0, 0},
     .Caption = "Score", .Shows = Readout::Score},
    {.Id = Control::Label3, .Name = "Label3", .Kind = ControlKind::Readout, .Place = {ColumnLeft + 4, 188, 0, 0},
     .Shows = Readout::Level},
    {.Id = Control::Label4, .Name = "Label4", .Kind = ControlKind::Readout, .Place = {ColumnLeft + 4, 223, 0, 0},
     .Shows = Readout::Score},
    {.Id = Control::Bevel3, .Name = "Bevel3", .Kind = ControlKind::Frame, .Place = GlassFrame},
    {.Id = Control::SpeedButton1, .Name = "SpeedButton1", .Kind = ControlKind::Button,
     .Place = {SmallLeft(0), 126, SmallSide, SmallSide}, .Hint = "Move left", .Picture = Glyph::Left,
     .Is = Button::MoveLeft, .EnabledIn = In({WindowState::Running}), .Does = ButtonCommand::MoveLeft},
    {.Id = Control::SpeedButton2, .Name = "SpeedButton2", .Kind = ControlKind::Button,
     .Place = {SmallLeft(1), 126, SmallSide, SmallSide}, .Hint = "Rotate", .Picture = Glyph::Rotate,
     .Is = Button::Rotate, .EnabledIn = In({WindowState::Running}), .Does = ButtonCommand::Rotate},
    {.Id = Control::SpeedButton3, .Name = "SpeedButton3", .Kind = ControlKind::Button,
     .Place = {SmallLeft(2), 126, SmallSide, SmallSide}, .Hint = "Move right", .Picture = Glyph::Right,
     .Is = Button::MoveRight, .EnabledIn = In({WindowState::Running}), .Does = ButtonCommand::MoveRight},
    {.Id = Control::SpeedButton4, .Name = "SpeedButton4", .Kind = ControlKind::Button,
     .Place = {SmallLeft(1), 148, SmallSide, SmallSide}, .Hint = "Put", .Picture = Glyph::Down,
     .Is = Button::Put, .EnabledIn = In({WindowState::Running}), .Does = ButtonCommand::StepDown},
    {.Id = Control::SpeedButton5, .Name = "SpeedButton5", .Kind = ControlKind::Button,
     .Place = {ColumnLeft, 4, ColumnWidth, 20}, .Caption = "&Start", .Hint = "Start game", .Picture = Glyph::Start,
     .Is = Button::Start, .EnabledIn = In({WindowState::Idle}), .Does = ButtonCommand::Start},
    {.Id = Control::SpeedButton6, .Name = "SpeedButton6", .Kind = ControlKind::Button,
     .Place = {ColumnLeft, 26, ColumnWidth, 21}, .Caption = "&Pause", .Hint = "Pause game",
     .Is = Button::Pause, .EnabledIn = In({WindowState::Running, WindowState::Paused}),
     .Does = ButtonCommand::PauseOrGoOn},
    {.Id = Control::SpeedButton7, .Name = "SpeedButton7", .Kind = ControlKind::Button,
     .Place = {ColumnLeft, 49, ColumnWidth, 20}, .Caption = "&Reset", .Hint = "Reset game",
     .Is = Button::Reset, .EnabledIn = In({WindowState::Running}), .Does = ButtonCommand::Reset},
    {.Id = Control::SpeedButton8, .Name = "SpeedButton8", .Kind = ControlKind::Button,
     .Place = {ColumnLeft, 247, ColumnWidth, 21}, .Caption = "&Close", .Hint = "Exit program", .Picture = Glyph::Close,
     .Is = Button::Close, .EnabledIn = EveryState, .Does = ButtonCommand::AskClose},
    {.Id = Control::Bevel1, .Name = "Bevel1", .Kind = ControlKind::Frame, .Place = {ColumnLeft, 185, ColumnWidth, 18}},
    {.Id = Control::Bevel2, .Name = "Bevel2", .Kind = ControlKind::Frame, .Place = {ColumnLeft, 220, ColumnWidth, 17}},
    {.Id = Control::SpeedButton9, .Name = "SpeedButton9", .Kind = ControlKind::Button, .Place = HelpPlace,
     .Caption = "&Help", .Hint = "Show help", .Picture = Glyph::Help,
     .Is = Button::Help, .EnabledIn = EveryState, .Does = ButtonCommand::ShowHelp},
    {.Id = Control::Bevel4, .Name = "Bevel4", .Kind = ControlKind::Frame,
     .Place = {PreviewCorner.X - 4, PreviewCorner.Y - 4, 44, 31}},
});
static_assert(InEnumOrder(MainControls));

constexpr const ControlRow& RowOf(Control control) { return MainControls[IndexOf(control)]; }
constexpr std::string_view NameOf(Control control) { return RowOf(control).Name; }
constexpr ControlKind KindOf(Control control) { return RowOf(control).Kind; }

// The one control of `kind` whose row has `value` in `field`, or Control::Count.
template <typename Value>
constexpr Control FindControl(ControlKind kind, Value ControlRow::*field, Value value) {
    for (const ControlRow& row : MainControls)
        if (row.Kind == kind && row.*field == value) return row.Id;
    return Control::Count;
}

template <typename Value>
constexpr std::size_t CountRows(ControlKind kind, Value ControlRow::*field, Value value) {
    std::size_t n = 0;
    for (const ControlRow& row : MainControls) n += row.Kind == kind && row.*field == value ? 1 : 0;
    return n;
}

// Each button, each read-out and each heading has exactly one row.
constexpr bool EachHasOneRow() {
    for (Button button : ValuesOf<Button>())
        if (CountRows(ControlKind::Button, &ControlRow::Is, button) != 1) return false;
    for (Readout readout : ValuesOf<Readout>())
        if (CountRows(ControlKind::Readout, &ControlRow::Shows, readout) != 1 ||
            CountRows(ControlKind::Heading, &ControlRow::Shows, readout) != 1)
            return false;
    for (const ControlRow& row : MainControls) {
        const bool button = row.Kind == ControlKind::Button;
        if (button != (row.Is != Button::Count) || button != (row.Does != ButtonCommand::Count)) return false;
    }
    return true;
}
static_assert(EachHasOneRow(), "each button, read-out and heading has one row, and each button a command");

constexpr Control ControlOf(Button button) { return FindControl(ControlKind::Button, &ControlRow::Is, button); }
constexpr Control ControlOf(Readout readout) {
    return FindControl(ControlKind::Readout, &ControlRow::Shows, readout);
}
constexpr Control HeadingOf(Readout readout) {
    return FindControl(ControlKind::Heading, &ControlRow::Shows, readout);
}
constexpr const ControlRow& RowOf(Button button) { return RowOf(ControlOf(button)); }
constexpr std::string_view NameOf(Button button) { return NameOf(ControlOf(button)); }
constexpr std::string_view NameOf(Readout readout) { return NameOf(ControlOf(readout)); }

// What each read-out counts: its heading, and the name a screen reader gives it.
constexpr std::string_view ReadoutName(Readout readout) { return RowOf(HeadingOf(readout)).Caption; }

constexpr ButtonFace FaceOf(Button button) {
    const ControlRow& row = RowOf(button);
    return {row.Caption, row.Hint, row.Picture};
}

// The letter that, with Alt, clicks the button: the one after "&" in its caption, in
// lower case; 0 for none.
constexpr char AccessKeyOf(Button button) { return AccessLetter(RowOf(button).Caption); }

constexpr bool AccessKeysDiffer() {
    for (Button a : ValuesOf<Button>())
        for (Button b : ValuesOf<Button>())
            if (a < b && AccessKeyOf(a) != 0 && AccessKeyOf(a) == AccessKeyOf(b)) return false;
    return true;
}
static_assert(AccessKeysDiffer(), "no two buttons share an access key");

// Which buttons each state enables, and whether the timer runs in it: Help and Close are
// enabled in every state; the four small buttons go with Reset.
struct StateControls {
    bool TimerRunning;
    ButtonsEnabled Enabled;
};

inline constexpr auto TimerRunsIn = TableOf<WindowState, bool>({false, true, false});

constexpr StateControls ControlsOf(WindowState state) {
    StateControls controls{TimerRunsIn[IndexOf(state)], {}};
    for (Button button : ValuesOf<Button>()) controls.Enabled[IndexOf(button)] = RowOf(button).EnabledIn.Has(state);
    return controls;
}

// Where every control stands in the client area, and the client area's size, from the
// table above. Both front ends place their controls from it.
struct WindowLayout {
    int ClientWidth{};
    int ClientHeight{};
    int HeadingHeight{};  // the headings' character height in pixels
    PixelPoint PreviewTopLeft{};  // the top-left pixel of the next-figure preview

    static constexpr PixelRect Place(Control control) { return RowOf(control).Place; }
};

inline constexpr WindowLayout MainWindowLayout{
    .ClientWidth = GlassFrame.Width + ColumnWidth + 12,
    .ClientHeight = GlassFrame.Height + 8,
    .HeadingHeight = 12,
    .PreviewTopLeft = PreviewCorner,
};

constexpr std::array<Footprint, ControlCount> MainFootprints() {
    std::array<Footprint, ControlCount> rows{};
    for (const ControlRow& row : MainControls) rows[IndexOf(row.Id)] = {row.Place, row.Kind == ControlKind::Frame};
    return rows;
}
// A failure gives the first control, in the enum's order, that breaks the rule.
static_assert(FirstOffClient(MainFootprints(), MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight) ==
              ControlCount);
static_assert(FirstOverGlass(MainFootprints(), IndexOf(Control::Bevel3)) == ControlCount);
static_assert(FirstOverlapping(MainFootprints()) == ControlCount);

constexpr bool EveryButtonSized() {
    for (Button button : ValuesOf<Button>())
        if (RowOf(button).Place.IsEmpty()) return false;
    return true;
}
static_assert(EveryButtonSized(), "a button has a size to click");

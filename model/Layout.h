#pragma once

#include "Controls.h"
#include "PixelRect.h"

#include <array>
#include <cstddef>
#include <cstdint>

// The main window's controls in the order the window declares them. The names are kept
// from the window's design, so that the design and the code read side by side.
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
};
inline constexpr int ControlCount = 17;

// The control of each button.
constexpr Control ControlOf(Button button) {
    constexpr std::array<Control, ButtonCount> controls{
        Control::SpeedButton1, Control::SpeedButton2, Control::SpeedButton3,
        Control::SpeedButton4, Control::SpeedButton5, Control::SpeedButton6,
        Control::SpeedButton7, Control::SpeedButton8, Control::SpeedButton9};
    return controls[static_cast<std::size_t>(button)];
}

// Where every control stands in the client area once the window is laid out, worked out
// from the glass frame and the buttons' design sizes. A label's width and height are 0:
// it is sized to fit its text, from the top-left given here. Both front ends place their
// controls from this one table.
struct WindowLayout {
    int ClientWidth{};
    int ClientHeight{};
    std::array<PixelRect, ControlCount> Places{};
    PixelPoint PreviewTopLeft{};  // the top-left pixel of the next-figure preview

    constexpr PixelRect Place(Control control) const {
        return Places[static_cast<std::size_t>(control)];
    }
};

// The design's sizes and tops; start-up sets the lefts (and the two frames whole) from them.
constexpr WindowLayout LayOutMainWindow() {
    WindowLayout layout{};
    auto place = [&layout](Control control) -> PixelRect& {
        return layout.Places[static_cast<std::size_t>(control)];
    };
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

    const PixelRect glassFrame{1, 2, 148, 330};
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

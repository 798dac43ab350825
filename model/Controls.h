#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The nine buttons, by the names the window's design gives them.
enum class Button : std::uint8_t {
    SpeedButton1,  // move left
    SpeedButton2,  // rotate
    SpeedButton3,  // move right
    SpeedButton4,  // step down ("Put")
    SpeedButton5,  // Start
    SpeedButton6,  // Pause
    SpeedButton7,  // Reset
    SpeedButton8,  // Close
    SpeedButton9,  // Help
};
inline constexpr int ButtonCount = 9;

// Which buttons are enabled, indexed by Button.
using ButtonsEnabled = std::array<bool, ButtonCount>;

constexpr bool IsEnabled(const ButtonsEnabled& enabled, Button button) {
    return enabled[static_cast<std::size_t>(button)];
}

// The two read-outs.
enum class Readout : std::uint8_t {
    Label3,  // the level
    Label4,  // the score
};

// Toolkit-neutral key codes, the virtual-key codes of the keys the game knows. A front
// end maps its own key codes to these; every other value does nothing.
enum class KeyCode : std::uint16_t {
    Space = 32,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
};

// The help window's controls, in the order the window declares them, by the names its
// design gives them.
enum class HelpControl : std::uint8_t {
    Label1,   // the key names
    Label2,
    Label3,
    Label4,
    Label5,   // what each key does
    Label6,
    Label7,
    Label8,
    Bevel1,   // the frame around the keys and the picture
    Label9,   // the credit line
    Bevel2,   // its frame
    Image1,   // the program's icon
    Bevel3,   // the picture's frame
    BitBtn1,  // Cancel
};
inline constexpr int HelpControlCount = 14;

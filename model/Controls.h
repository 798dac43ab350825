#pragma once

#include "EnumTable.h"

#include <array>
#include <cstdint>
#include <initializer_list>

// The main window's nine buttons, by what they do. Layout.h gives each its control, and
// with it the name it keeps (SpeedButton1 to SpeedButton9).
enum class Button : std::uint8_t {
    MoveLeft,
    Rotate,
    MoveRight,
    Put,  // one row down
    Start,
    Pause,
    Reset,
    Close,
    Help,
    Count
};
inline constexpr std::size_t ButtonCount = CountOf<Button>;

// Which buttons are enabled, indexed by Button.
using ButtonsEnabled = EnumTable<Button, bool>;

// These buttons enabled, every other one disabled.
constexpr ButtonsEnabled EnabledOnly(std::initializer_list<Button> buttons) {
    ButtonsEnabled enabled{};
    for (Button button : buttons) enabled[IndexOf(button)] = true;
    return enabled;
}

// The two read-outs.
enum class Readout : std::uint8_t { Level, Score, Count };

// Toolkit-neutral key codes, the virtual-key codes of the keys the game knows. A front
// end maps its own key codes to these; every other value does nothing.
enum class KeyCode : std::uint16_t {
    Space = 32,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
};

// The keys the game acts on: each is one command of the window model and one key of
// every front end, whose tables the compiler holds to this length.
inline constexpr auto GameKeys =
    std::to_array<KeyCode>({KeyCode::Space, KeyCode::Left, KeyCode::Up, KeyCode::Right, KeyCode::Down});

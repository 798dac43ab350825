#pragma once

#include "EnumTable.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>

// The main window's buttons, in the order the front ends number them. Each has its row
// in Layout.h, which says everything else about it.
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

// The window's three states: nothing but the timer and the enabled buttons.
enum class WindowState : std::uint8_t { Idle, Running, Paused, Count };

// Some of the window's states: those a control is enabled in.
struct StateSet {
    std::uint8_t Bits{};
    constexpr bool Has(WindowState state) const { return (Bits >> IndexOf(state) & 1u) != 0; }
    constexpr bool operator==(const StateSet&) const = default;
};

constexpr StateSet In(std::initializer_list<WindowState> states) {
    StateSet set{};
    for (WindowState state : states) set.Bits = static_cast<std::uint8_t>(set.Bits | 1u << IndexOf(state));
    return set;
}
inline constexpr StateSet EveryState = In({WindowState::Idle, WindowState::Running, WindowState::Paused});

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

// The keys the game acts on, each with what it does, in the words the page's touch
// gestures use: each is one command of the window model and one key of every front end,
// whose tables the compiler holds to this length.
struct GameKey {
    KeyCode Code;
    std::string_view Does;
};
inline constexpr auto GameKeys = std::to_array<GameKey>({
    {KeyCode::Space, "drop"},
    {KeyCode::Left, "left"},
    {KeyCode::Up, "turn"},
    {KeyCode::Right, "right"},
    {KeyCode::Down, "down"},
});

#pragma once

#include "Controls.h"
#include "PixelRect.h"

#include <array>
#include <cstddef>
#include <cstdint>

// What each control of the help window is; every front end builds the window from it.
enum class HelpKind : std::uint8_t {
    KeyName,       // a key's name: bold and black, sized to fit its text
    Description,   // what the key does, in the window's font, sized to fit its text
    Credit,        // one line, centred in a box of its own size
    LoweredFrame,  // a frame sunk into the window
    RaisedFrame,   // a frame raised from it
    Picture,       // the program's icon, its transparent parts showing the background
    CancelButton,  // closes the window; it has the focus, and Escape presses it too
};

struct HelpItem {
    HelpKind Kind;
    PixelRect Place;  // a width and height of 0: sized to fit its text, from this top-left
};

// The help window: its client area, where it first stands, the key names' size, and each
// control's kind and place in the client area, in the order of HelpControl.
struct HelpWindowLayout {
    int ClientWidth{};
    int ClientHeight{};
    PixelPoint FirstFramePosition{};  // the outer top-left corner on the screen, first shown
    int KeyNameHeight{};              // the key names' character height in pixels
    std::array<HelpItem, HelpControlCount> Items{};

    constexpr const HelpItem& Item(HelpControl control) const {
        return Items[static_cast<std::size_t>(control)];
    }
};

inline constexpr HelpWindowLayout HelpLayout{280, 125, {319, 107}, 9, {{
    /*Label1*/ {HelpKind::KeyName, {60, 8, 0, 0}},
    /*Label2*/ {HelpKind::KeyName, {60, 21, 0, 0}},
    /*Label3*/ {HelpKind::KeyName, {60, 34, 0, 0}},
    /*Label4*/ {HelpKind::KeyName, {60, 48, 0, 0}},
    /*Label5*/ {HelpKind::Description, {189, 8, 0, 0}},
    /*Label6*/ {HelpKind::Description, {189, 21, 0, 0}},
    /*Label7*/ {HelpKind::Description, {189, 34, 0, 0}},
    /*Label8*/ {HelpKind::Description, {189, 48, 0, 0}},
    /*Bevel1*/ {HelpKind::LoweredFrame, {2, 2, 275, 64}},
    /*Label9*/ {HelpKind::Credit, {6, 69, 268, 17}},
    /*Bevel2*/ {HelpKind::LoweredFrame, {2, 69, 275, 23}},
    /*Image1*/ {HelpKind::Picture, {16, 20, 32, 32}},
    /*Bevel3*/ {HelpKind::RaisedFrame, {10, 13, 40, 41}},
    /*BitBtn1*/ {HelpKind::CancelButton, {104, 98, 69, 23}},
}}};

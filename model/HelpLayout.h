#pragma once

#include "EnumTable.h"
#include "PixelRect.h"
#include "Texts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// What each control of the help window is; every front end builds the window from it.
enum class HelpKind : std::uint8_t {
    KeyName,       // a key's name: bold and black, sized to fit its text
    Description,   // what the key does, in the window's font, sized to fit its text
    Credit,        // one line, centred in a box of its own size
    LoweredFrame,  // a frame sunk into the window
    RaisedFrame,   // a frame raised from it
    Picture,       // the program's icon, its transparent parts showing the background
    CancelButton,  // closes the window; it has the focus, and Escape presses it too
    Count
};

// One control of the help window: the name it keeps, what it is, and where it stands in
// the client area (a width and height of 0: sized to fit its text, from this top-left).
// Its text is the row of the same index in HelpLabelTexts.
struct HelpItem {
    std::string_view Name;
    HelpKind Kind;
    PixelRect Place;
};

// The help window: its client area, where it first stands, and the key names' size.
struct HelpWindowLayout {
    int ClientWidth{};
    int ClientHeight{};
    PixelPoint FirstFramePosition{};  // the outer top-left corner on the screen, first shown
    int KeyNameHeight{};              // the key names' character height in pixels
};

inline constexpr HelpWindowLayout HelpLayout{280, 125, {319, 107}, 9};
inline constexpr std::string_view HelpWindowName = "FormHelp";

// The help window's controls in the order the window declares them; a front end makes
// them in this order.
inline constexpr auto HelpItems = std::to_array<HelpItem>({
    {"Label1", HelpKind::KeyName, {60, 8, 0, 0}},
    {"Label2", HelpKind::KeyName, {60, 21, 0, 0}},
    {"Label3", HelpKind::KeyName, {60, 34, 0, 0}},
    {"Label4", HelpKind::KeyName, {60, 48, 0, 0}},
    {"Label5", HelpKind::Description, {189, 8, 0, 0}},
    {"Label6", HelpKind::Description, {189, 21, 0, 0}},
    {"Label7", HelpKind::Description, {189, 34, 0, 0}},
    {"Label8", HelpKind::Description, {189, 48, 0, 0}},
    {"Bevel1", HelpKind::LoweredFrame, {2, 2, 275, 64}},
    {"Label9", HelpKind::Credit, {6, 69, 268, 17}},
    {"Bevel2", HelpKind::LoweredFrame, {2, 69, 275, 23}},
    {"Image1", HelpKind::Picture, {16, 20, 32, 32}},
    {"Bevel3", HelpKind::RaisedFrame, {10, 13, 40, 41}},
    {"BitBtn1", HelpKind::CancelButton, {104, 98, 69, 23}},
});
inline constexpr std::size_t HelpControlCount = HelpItems.size();
static_assert(HelpLabelTexts.size() == HelpControlCount,
              "the help window's texts have one row for each of its controls");

constexpr std::string_view TextOf(std::size_t helpItem) { return HelpLabelTexts[helpItem]; }

constexpr std::size_t CountOfKind(HelpKind kind) {
    std::size_t n = 0;
    for (const HelpItem& item : HelpItems) n += item.Kind == kind ? 1 : 0;
    return n;
}
static_assert(CountOfKind(HelpKind::CancelButton) == 1, "the help window has one Cancel button");

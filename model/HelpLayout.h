#pragma once

#include "EnumTable.h"
#include "LayoutRules.h"
#include "PixelRect.h"
#include "Texts.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// Everything about one control of the help window: the name it keeps, what it is, where
// it stands in the client area (a width and height of 0: sized to fit its text, from this
// top-left) and its text. The Cancel button's text is its caption, with its hint and glyph.
struct HelpItem {
    std::string_view Name;
    HelpKind Kind;
    PixelRect Place;
    std::string_view Text{};
    std::string_view Hint{};
    std::optional<Glyph> Picture{};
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
    {"Label1", HelpKind::KeyName, {60, 8, 0, 0}, "Left Arrow"},
    {"Label2", HelpKind::KeyName, {60, 21, 0, 0}, "Right Arrow"},
    {"Label3", HelpKind::KeyName, {60, 34, 0, 0}, "Down Arrow or Space"},
    {"Label4", HelpKind::KeyName, {60, 48, 0, 0}, "Up Arrow"},
    {"Label5", HelpKind::Description, {189, 8, 0, 0}, "move figure left"},
    {"Label6", HelpKind::Description, {189, 21, 0, 0}, "move figure right"},
    {"Label7", HelpKind::Description, {189, 34, 0, 0}, "put figure"},
    {"Label8", HelpKind::Description, {189, 48, 0, 0}, "rotate figure"},
    {"Bevel1", HelpKind::LoweredFrame, {2, 2, 275, 64}},
    {"Label9", HelpKind::Credit, {6, 69, 268, 17}, "Falquin: stack the figures, fill the rows"},
    {"Bevel2", HelpKind::LoweredFrame, {2, 69, 275, 23}},
    {"Image1", HelpKind::Picture, {16, 20, 32, 32}},
    {"Bevel3", HelpKind::RaisedFrame, {10, 13, 40, 41}},
    {"BitBtn1", HelpKind::CancelButton, {104, 98, 69, 23}, "&Cancel", "Close help", Glyph::Close},
});
inline constexpr std::size_t HelpControlCount = HelpItems.size();

constexpr std::string_view TextOf(std::size_t helpItem) { return HelpItems[helpItem].Text; }

constexpr std::size_t CountOfKind(HelpKind kind) {
    std::size_t n = 0;
    for (const HelpItem& item : HelpItems) n += item.Kind == kind ? 1 : 0;
    return n;
}
static_assert(CountOfKind(HelpKind::CancelButton) == 1, "the help window has one Cancel button");

constexpr const HelpItem& HelpCancel() {
    for (const HelpItem& item : HelpItems)
        if (item.Kind == HelpKind::CancelButton) return item;
    return HelpItems.front();
}
inline constexpr ButtonFace HelpCancelFace{HelpCancel().Text, HelpCancel().Hint, HelpCancel().Picture};

constexpr bool IsFrame(HelpKind kind) { return kind == HelpKind::LoweredFrame || kind == HelpKind::RaisedFrame; }

constexpr std::array<Footprint, HelpControlCount> HelpFootprints() {
    std::array<Footprint, HelpControlCount> rows{};
    for (std::size_t i = 0; i < HelpControlCount; ++i) rows[i] = {HelpItems[i].Place, IsFrame(HelpItems[i].Kind)};
    return rows;
}
// A failure gives the index of the first row that breaks the rule.
static_assert(FirstOffClient(HelpFootprints(), HelpLayout.ClientWidth, HelpLayout.ClientHeight) ==
              HelpControlCount);
static_assert(FirstOverlapping(HelpFootprints()) == HelpControlCount);

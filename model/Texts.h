#pragma once

#include "Controls.h"
#include "EnumTable.h"
#include "Glyph.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The windows' texts, in UTF-8, and what each button shows, for every front end. "&" in a
// caption marks the access key; a button without a caption shows its glyph alone and is
// named by its hint. The glyph stands left of the caption; a button without one shows its
// caption alone.
struct ButtonFace {
    std::string_view Caption;
    std::string_view Hint;
    std::optional<Glyph> Picture;
};

inline constexpr auto ButtonFaces = TableOf<Button, ButtonFace>({
    {"", "Move left", Glyph::Left},
    {"", "Rotate", Glyph::Rotate},
    {"", "Move right", Glyph::Right},
    {"", "Put", Glyph::Down},
    {"&Start", "Start game", Glyph::Start},
    {"&Pause", "Pause game", std::nullopt},
    {"&Reset", "Reset game", std::nullopt},
    {"&Close", "Exit program", Glyph::Close},
    {"&Help", "Show help", Glyph::Help},
});

constexpr const ButtonFace& FaceOf(Button button) { return ButtonFaces[IndexOf(button)]; }

inline constexpr std::string_view WindowTitle = "Falquin";
inline constexpr std::string_view LevelHeading = "Level";  // Label1
inline constexpr std::string_view ScoreHeading = "Score";  // Label2
// What each read-out counts: its heading, and the name a screen reader gives it.
inline constexpr auto ReadoutNames = TableOf<Readout, std::string_view>({LevelHeading, ScoreHeading});
// The Close button's question, the one text that is not English: it asks whether to end
// the program.
inline constexpr std::string_view CloseQuestion = "프로그램을 끝내시겠습니까??";
inline constexpr std::string_view GameOverNotice = "Glass is full... Game over!";

// The help window's caption and the text of each of its controls, in the order of
// HelpItems (HelpLayout.h); "" for the controls that show none. The Cancel button has a
// face of its own.
inline constexpr std::string_view HelpTitle = "Help";
inline constexpr auto HelpLabelTexts = std::to_array<std::string_view>({
    "Left Arrow",       "Right Arrow",       "Down Arrow or Space", "Up Arrow",
    "move figure left", "move figure right", "put figure",          "rotate figure",
    "",                 "Falquin: stack the figures, fill the rows",
    "",                 "",                  "",                    "",
});
inline constexpr ButtonFace HelpCancelFace{"&Cancel", "Close help", Glyph::Close};

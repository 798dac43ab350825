#pragma once

#include "Controls.h"

#include <array>
#include <cstddef>
#include <string_view>

// The main window's texts, in UTF-8, for every front end. "&" in a caption marks the
// access key; a button without a caption shows its glyph alone and is named by its hint.
struct ButtonFace {
    std::string_view Caption;
    std::string_view Hint;
};

inline constexpr std::array<ButtonFace, ButtonCount> ButtonFaces{{
    {"", "Move left"},
    {"", "Rotate"},
    {"", "Move right"},
    {"", "Put"},
    {"&Start", "Start game"},
    {"&Pause", "Pause game"},
    {"&Reset", "Reset game"},
    {"&Close", "Exit program"},
    {"&Help", "Show help"},
}};

constexpr const ButtonFace& FaceOf(Button button) {
    return ButtonFaces[static_cast<std::size_t>(button)];
}

inline constexpr std::string_view WindowTitle = "Falquin";
inline constexpr std::string_view LevelHeading = "Level";  // Label1
inline constexpr std::string_view ScoreHeading = "Score";  // Label2
// The Close button's question, the one text that is not English: it asks whether to end
// the program.
inline constexpr std::string_view CloseQuestion = "프로그램을 끝내시겠습니까??";
inline constexpr std::string_view GameOverNotice = "Glass is full... Game over!";

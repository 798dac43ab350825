#pragma once

#include "Glyph.h"

#include <array>
#include <optional>
#include <string_view>

// The windows' texts, in UTF-8, for every front end; the controls' own texts stand in
// their rows (Layout.h, HelpLayout.h). "&" in a caption marks the access key.

// What a button shows: its caption, left of it its glyph if it has one; one without a
// caption shows its glyph alone and is named by its hint.
struct ButtonFace {
    std::string_view Caption;
    std::string_view Hint;
    std::optional<Glyph> Picture;
};

// The letter after "&" in a caption, in lower case; 0 for a caption without one.
constexpr char AccessLetter(std::string_view caption) {
    const std::size_t mark = caption.find('&');
    if (mark == std::string_view::npos || mark + 1 >= caption.size()) return 0;
    const char letter = caption[mark + 1];
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

inline constexpr std::string_view WindowTitle = "Falquin";
// The Close button's question, the one text that is not English: it asks whether to end
// the program.
inline constexpr std::string_view CloseQuestion = "프로그램을 끝내시겠습니까??";
inline constexpr std::string_view GameOverNotice = "Glass is full... Game over!";
inline constexpr std::string_view HelpTitle = "Help";

// The two answers of the question and of the notice, the first the default.
inline constexpr auto AnswerCaptions = std::to_array<std::string_view>({"&Yes", "&No"});

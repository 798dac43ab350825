#pragma once

// The one printer of a game state, for every test's failure messages: the numbers on one
// line, then the glass as a picture.

#include "Game.h"
#include "GlassText.h"

#include <string>

namespace falquin_test {

inline std::string StateText(const GameState& state) {
    const Figure& f = state.Figure;
    const auto number = [](int value) { return std::to_string(value); };
    return "level " + number(state.Level) + ", score " + std::to_string(state.Score) +
           (state.FigureInPlay ? ", figure in play" : ", no figure in play") + ", figure kind " +
           number(f.FigureKind) + " colour " + number(f.FigureColor) + " turn " + number(f.Turn) +
           " at col " + number(f.FigureCol) + " row " + number(f.FigureRow) +
           (f.InGlass ? ", in glass" : ", out of glass") + ", next kind " + number(state.NextKind) +
           " colour " + number(state.NextColor) + "\n" + GlassToText(state.Glass);
}

}  // namespace falquin_test

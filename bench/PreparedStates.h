#pragma once

#include "Game.h"

#include <cstdint>
#include <optional>

// Game states the benchmarks start from. Each is reached by playing a seeded game with
// the engine's own commands, so it is a state the game really passes through, and every
// run replays it exactly. A state that could not be reached comes back empty.

inline constexpr std::uint32_t BenchSeed = 1;
inline constexpr std::uint8_t BenchKind = 0;  // a T: two rows high, three columns wide

// A T in play, in the glass at (col, row), nothing else in the glass.
std::optional<GameState> FigureInPlayAt(std::uint8_t col, std::uint8_t row);

// The tick after a landing: a T has just settled on the floor and no figure is in play.
std::optional<GameState> WaitingForNewFigure();

// A T that has just entered a glass whose four bottom rows are full, with a few settled
// cells above them that must come down four rows.
std::optional<GameState> FourFullRowsUnderNewFigure();

// The same glass with no figure in play: the next tick brings one in and removes the rows.
std::optional<GameState> FourFullRowsWaiting();

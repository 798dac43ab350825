#pragma once

#include <cstdint>

// One cell of the glass or of a figure: 0 is empty, 1 to 7 are the figure colours.
using CellColor = std::uint8_t;

inline constexpr CellColor EmptyCell = 0;
inline constexpr int ColorCount = 7;

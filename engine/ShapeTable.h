#pragma once

#include "CellColor.h"

#include <array>

inline constexpr int FigureSize = 4;
inline constexpr int KindCount = 7;

// A 4 x 4 grid, row 1 first; within a row, column 1 first.
using FigureGrid = std::array<std::array<CellColor, FigureSize>, FigureSize>;

// The seven shapes as they enter the glass, each in the top-left corner of its grid.
// Rows 3 and 4 are empty in every template.
inline constexpr std::array<FigureGrid, KindCount> ShapeTable{{
    {{{0, 1, 0, 0}, {1, 1, 1, 0}, {}, {}}},  // 0 T
    {{{1, 1, 1, 0}, {1, 0, 0, 0}, {}, {}}},  // 1 L
    {{{1, 1, 1, 0}, {0, 0, 1, 0}, {}, {}}},  // 2 J
    {{{1, 1, 0, 0}, {0, 1, 1, 0}, {}, {}}},  // 3 Z
    {{{0, 1, 1, 0}, {1, 1, 0, 0}, {}, {}}},  // 4 S
    {{{1, 1, 1, 1}, {0, 0, 0, 0}, {}, {}}},  // 5 I
    {{{1, 1, 0, 0}, {1, 1, 0, 0}, {}, {}}},  // 6 O
}};

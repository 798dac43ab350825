#pragma once

#include "ShapeTable.h"

#include <cstdint>

// The turn state that follows `turn` when the player turns the figure: 3, 2, 1, 0, 3, ...
// Each step is a quarter turn counter-clockwise on the screen.
constexpr std::uint8_t NextTurn(std::uint8_t turn) { return turn == 0 ? 3 : turn - 1; }

// The one figure in play. Figure cell (r, c), both from 1, lies on glass cell
// (FigureRow + r, FigureCol + c).
struct Figure {
    std::uint8_t FigureKind{};   // 0 to 6, the row of ShapeTable it was made from
    FigureGrid FigureCells{};    // occupied cells hold FigureColor
    std::uint8_t FigureColor{};  // 1 to 7
    std::uint8_t Turn{};         // 0 to 3; 3 is the shape as stored in ShapeTable
    std::uint8_t FigureCol{};
    std::uint8_t FigureRow{};
    bool InGlass{};              // its cells are stamped into the glass right now

    // Figure cell (r, c), both counted from 1.
    CellColor Cell(int r, int c) const { return FigureCells[r - 1][c - 1]; }

    // The largest column (row) holding an occupied cell: the width (height) in cells,
    // since every figure sits in the top-left corner of its grid. 0 for an empty grid.
    std::uint8_t FigureWidth() const;
    std::uint8_t FigureHeight() const;

    // Writes FigureColor into every occupied cell.
    void ColorFigure();

    // Makes FigureCells anew from ShapeTable[FigureKind], Turn and FigureColor, pushed
    // into the top-left corner, so the corner and not the centre is the fixed point of a turn.
    void BuildFigure();

    bool operator==(const Figure&) const = default;
};

#pragma once

#include "CellColor.h"
#include "Figure.h"

#include <array>
#include <cstdint>

inline constexpr int GlassRows = 23;
inline constexpr int GlassCols = 10;
inline constexpr int GlassCellCount = GlassRows * GlassCols;

// The well: 23 rows of 10 cells, row 1 at the top, column 1 at the left, stored row by row.
struct Glass {
    std::array<CellColor, GlassCellCount> Cells{};

    static constexpr int Index(int r, int c) { return GlassCols * (r - 1) + (c - 1); }
    CellColor& Cell(int r, int c) { return Cells[Index(r, c)]; }
    CellColor Cell(int r, int c) const { return Cells[Index(r, c)]; }
    void Clear() { Cells.fill(EmptyCell); }

    bool operator==(const Glass&) const = default;
};

// Which step PlaceFigure undoes when it refuses the figure.
enum class PlaceMode : std::uint8_t {
    Fall = 0,   // after a step down, a new figure, a turn or a clear: FigureRow - 1
    Left = 1,   // after a step left: FigureCol + 1
    Right = 2,  // after a step right: FigureCol - 1
};

// The three operations that move the figure in and out of the glass. They keep two
// promises, tracked by Figure::InGlass: the figure is never stamped over a settled cell,
// and taking it out clears only its own cells, never a settled one.

// Takes the figure out of the glass, if it is there.
void EraseFigure(Glass& glass, Figure& figure);

// Tries to stamp the figure into the glass at its offsets (Fall first checks the floor
// and pushes it back from the right wall). On refusal nothing is written and the step
// named by `mode` is undone; FigureRow never goes below 0.
bool PlaceFigure(Glass& glass, Figure& figure, PlaceMode mode);

// Takes the figure out, removes every full row (the rows above move down, row 1 is left
// empty) and tries to put the figure back with PlaceFigure(Fall). `removedRows`, when
// given, receives how many rows went.
bool ClearFullRows(Glass& glass, Figure& figure, int* removedRows = nullptr);

// True when every occupied figure cell lies inside the glass on an empty cell.
bool FigureFits(const Glass& glass, const Figure& figure);

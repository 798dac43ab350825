#pragma once

// The game's rules as the tests state them, once, in plain C++: the figure's cells, the
// settled cells, row removal, the entry point, the level a score gives, and what must
// hold of the game after every step. The engine tests, the soak and the window's storm
// all use this one copy.

#include "CellColor.h"
#include "Figure.h"
#include "Game.h"
#include "Glass.h"
#include "ShapeTable.h"

#include <array>
#include <cstdint>
#include <string>

namespace falquin_test {

// Calls visit(row, column, colour) for each of the figure's cells, in glass coordinates.
template <typename Visit>
void ForEachFigureCell(const Figure& figure, Visit visit) {
    for (int r = 1; r <= FigureSize; ++r)
        for (int c = 1; c <= FigureSize; ++c)
            if (figure.Cell(r, c) != EmptyCell)
                visit(figure.FigureRow + r, figure.FigureCol + c, figure.Cell(r, c));
}

inline bool InGlassBounds(int r, int c) { return r >= 1 && r <= GlassRows && c >= 1 && c <= GlassCols; }

inline int FilledCells(const Glass& glass) {
    int n = 0;
    for (CellColor cell : glass.Cells)
        if (cell != EmptyCell) ++n;
    return n;
}

// The settled cells: the glass without the figure's own cells when the figure is in it.
inline Glass Settled(const Glass& glass, const Figure& figure) {
    Glass settled = glass;
    if (!figure.InGlass) return settled;
    ForEachFigureCell(figure, [&](int r, int c, CellColor) {
        if (InGlassBounds(r, c)) settled.Cell(r, c) = EmptyCell;
    });
    return settled;
}
inline Glass Settled(const GameState& state) { return Settled(state.Glass, state.Figure); }

// Every full row goes, the rows above moving down and row 1 left empty; returns how
// many went.
inline int RemoveFullRows(Glass& glass) {
    int removed = 0;
    for (int full = 1; full <= GlassRows; ++full) {
        bool isFull = true;
        for (int c = 1; c <= GlassCols; ++c) isFull = isFull && glass.Cell(full, c) != EmptyCell;
        if (!isFull) continue;
        ++removed;
        for (int r = full; r >= 2; --r)
            for (int c = 1; c <= GlassCols; ++c) glass.Cell(r, c) = glass.Cell(r - 1, c);
        for (int c = 1; c <= GlassCols; ++c) glass.Cell(1, c) = EmptyCell;
    }
    return removed;
}
inline Glass WithoutFullRows(Glass glass) {
    RemoveFullRows(glass);
    return glass;
}

// The figure that enters next would meet a settled cell at its entry point.
inline bool EntryBlocked(const GameState& state) {
    Figure next{};
    next.FigureCells = ShapeTable[state.NextKind];
    next.FigureCol = Game::EntryCol;
    next.FigureRow = Game::EntryRow;
    bool blocked = false;
    ForEachFigureCell(next, [&](int r, int c, CellColor) {
        blocked = blocked || state.Glass.Cell(r, c) != EmptyCell;
    });
    return blocked;
}

// The level a score gives: the highest whose threshold the score exceeds, or 1. The
// thresholds are the engine's table, whose own test holds their values.
inline std::uint8_t LevelFor(std::int32_t score) {
    std::uint8_t level = 1;
    for (const Game::LevelThreshold& threshold : Game::LevelThresholds)
        if (score > threshold.Above && threshold.Level > level) level = threshold.Level;
    return level;
}

// What the engine promises after every step it takes; empty when it all holds.
inline std::string EngineProblem(const GameState& state) {
    for (int r = 1; r <= GlassRows; ++r)
        for (int c = 1; c <= GlassCols; ++c)
            if (state.Glass.Cell(r, c) > ColorCount)
                return "glass cell (" + std::to_string(r) + ", " + std::to_string(c) + ") holds " +
                       std::to_string(state.Glass.Cell(r, c));
    if (state.Level < 1 || state.Level > 7) return "level " + std::to_string(state.Level);
    if (state.Score < 0) return "score " + std::to_string(state.Score);
    if (state.Level > LevelFor(state.Score)) return "level above what the score gives";
    if (state.NextKind >= KindCount || state.NextColor < 1 || state.NextColor > ColorCount)
        return "next figure " + std::to_string(state.NextKind) + " in colour " +
               std::to_string(state.NextColor);

    const Figure& figure = state.Figure;
    int cells = 0;
    bool wrongColor = false;
    ForEachFigureCell(figure, [&](int, int, CellColor color) {
        ++cells;
        wrongColor = wrongColor || color != figure.FigureColor;
    });
    if (cells == 0) {
        if (state.FigureInPlay || figure.InGlass) return "a figure without cells is in play";
        return {};
    }
    if (cells != 4 || wrongColor) return "the figure's grid does not hold four cells of its colour";
    if (figure.FigureKind >= KindCount || figure.FigureColor < 1 ||
        figure.FigureColor > ColorCount || figure.Turn > 3)
        return "the figure's kind, colour or turn is out of range";
    Figure rebuilt = figure;
    rebuilt.BuildFigure();
    if (rebuilt.FigureCells != figure.FigureCells) return "the figure's grid does not match its turn";
    if (figure.FigureCol + figure.FigureWidth() > GlassCols ||
        figure.FigureRow + figure.FigureHeight() > GlassRows)
        return "the figure's offsets take it outside the glass";

    std::string wrong;
    ForEachFigureCell(figure, [&](int r, int c, CellColor color) {
        const CellColor under = state.Glass.Cell(r, c);
        const std::string where = "(" + std::to_string(r) + ", " + std::to_string(c) + ")";
        if (figure.InGlass && under != color)
            wrong = "the figure stands in the glass, but cell " + where + " holds " + std::to_string(under);
    });
    return wrong;
}

}  // namespace falquin_test

#include "Figure.h"

std::uint8_t Figure::FigureWidth() const {
    std::uint8_t width = 0;
    for (int r = 1; r <= FigureSize; ++r)
        for (int c = 1; c <= FigureSize; ++c)
            if (Cell(r, c) != EmptyCell && c > width) width = static_cast<std::uint8_t>(c);
    return width;
}

std::uint8_t Figure::FigureHeight() const {
    std::uint8_t height = 0;
    for (int r = 1; r <= FigureSize; ++r)
        for (int c = 1; c <= FigureSize; ++c)
            if (Cell(r, c) != EmptyCell) height = static_cast<std::uint8_t>(r);
    return height;
}

void Figure::ColorFigure() {
    for (auto& row : FigureCells)
        for (auto& cell : row)
            if (cell != EmptyCell) cell = FigureColor;
}

namespace {

// A quarter turn clockwise on the screen: cell [R][C] takes the old cell [3 - C][R].
FigureGrid QuarterTurn(const FigureGrid& grid) {
    FigureGrid turned{};
    for (int r = 0; r < FigureSize; ++r)
        for (int c = 0; c < FigureSize; ++c) turned[r][c] = grid[FigureSize - 1 - c][r];
    return turned;
}

bool RowEmpty(const FigureGrid& grid, int r) {
    for (CellColor cell : grid[r])
        if (cell != EmptyCell) return false;
    return true;
}

bool ColumnEmpty(const FigureGrid& grid, int c) {
    for (const auto& row : grid)
        if (row[c] != EmptyCell) return false;
    return true;
}

// Both pushes stop at the first occupied row or column; a grid with no occupied cell
// is left alone instead of looping for ever.
void PushUp(FigureGrid& grid) {
    for (int pushes = 0; pushes < FigureSize && RowEmpty(grid, 0); ++pushes) {
        for (int r = 0; r + 1 < FigureSize; ++r) grid[r] = grid[r + 1];
        grid[FigureSize - 1] = {};
    }
}

void PushLeft(FigureGrid& grid) {
    for (int pushes = 0; pushes < FigureSize && ColumnEmpty(grid, 0); ++pushes) {
        for (auto& row : grid) {
            for (int c = 0; c + 1 < FigureSize; ++c) row[c] = row[c + 1];
            row[FigureSize - 1] = EmptyCell;
        }
    }
}

}  // namespace

void Figure::BuildFigure() {
    FigureCells = ShapeTable[FigureKind];
    for (int pass = 0; pass <= Turn; ++pass) FigureCells = QuarterTurn(FigureCells);
    ColorFigure();
    PushUp(FigureCells);
    PushLeft(FigureCells);
}

/*
 * Stamps the figure's cells into the glass, takes them out again and removes full rows. A move
 * goes through EraseFigure, a change of offsets and then PlaceFigure, which either writes the
 * figure or undoes the step. Figure::InGlass carries the result from one call to the next.
 * ClearFullRows wraps the same cycle around the row removal.
 */
#include "Glass.h"

namespace {

// Calls visit(glassRow, glassCol, color) for every occupied cell of the figure.
template <typename Visit>
void ForEachFigureCell(const Figure& figure, Visit visit) {
    const int height = figure.FigureHeight();
    const int width = figure.FigureWidth();
    for (int r = 1; r <= height; ++r)
        for (int c = 1; c <= width; ++c)
            if (figure.Cell(r, c) != EmptyCell)
                visit(figure.FigureRow + r, figure.FigureCol + c, figure.Cell(r, c));
}

bool InsideGlass(int r, int c) { return r >= 1 && r <= GlassRows && c >= 1 && c <= GlassCols; }

void UndoStep(Figure& figure, PlaceMode mode) {
    switch (mode) {
        case PlaceMode::Fall:
            // FigureRow is unsigned, so stepping back from row 0, where a new figure enters, would
            // wrap to 255.
            if (figure.FigureRow > 0) --figure.FigureRow;
            break;
        case PlaceMode::Left: ++figure.FigureCol; break;
        case PlaceMode::Right: --figure.FigureCol; break;
    }
}

bool RowFull(const Glass& glass, int r) {
    for (int c = 1; c <= GlassCols; ++c)
        if (glass.Cell(r, c) == EmptyCell) return false;
    return true;
}

// Every row above `removed` moves down one row; row 1 is left empty.
void RemoveRow(Glass& glass, int removed) {
    // Works upwards from the removed row, so each row is copied before it is overwritten.
    for (int r = removed; r >= 2; --r)
        for (int c = 1; c <= GlassCols; ++c) glass.Cell(r, c) = glass.Cell(r - 1, c);
    for (int c = 1; c <= GlassCols; ++c) glass.Cell(1, c) = EmptyCell;
}

}  // namespace

bool FigureFits(const Glass& glass, const Figure& figure) {
    bool fits = true;
    ForEachFigureCell(figure, [&](int r, int c, CellColor) {
        // The bounds test comes first, keeping Cell() from indexing outside the array.
        if (!InsideGlass(r, c) || glass.Cell(r, c) != EmptyCell) fits = false;
    });
    return fits;
}

void EraseFigure(Glass& glass, Figure& figure) {
    // After a refusal the offsets may cover settled cells, which erasing would wipe out.
    if (!figure.InGlass) return;
    ForEachFigureCell(figure, [&](int r, int c, CellColor) { glass.Cell(r, c) = EmptyCell; });
    figure.InGlass = false;
}

bool PlaceFigure(Glass& glass, Figure& figure, PlaceMode mode) {
    if (mode == PlaceMode::Fall) {
        // A figure 2 high at FigureRow 22 gives 24 > 23: it is refused and returns to 21, its
        // lowest cells on row 23.
        if (figure.FigureHeight() + figure.FigureRow > GlassRows) {
            UndoStep(figure, mode);
            return false;
        }
        while (figure.FigureWidth() + figure.FigureCol > GlassCols) --figure.FigureCol;
    }
    // Callers take the figure out before they move it, so it never meets its own cells.
    if (!FigureFits(glass, figure)) {
        // For Fall only the row goes back; a column changed by the right-wall push stays changed.
        UndoStep(figure, mode);
        return false;
    }
    ForEachFigureCell(figure, [&](int r, int c, CellColor color) { glass.Cell(r, c) = color; });
    figure.InGlass = true;
    return true;
}

bool ClearFullRows(Glass& glass, Figure& figure, int* removedRows) {
    // With the figure out, only settled cells can make a row full.
    EraseFigure(glass, figure);
    int removed = 0;
    for (int r = 1; r <= GlassRows; ++r) {
        if (!RowFull(glass, r)) continue;
        // Row r now holds the row above it, already found not full, so the scan can go on
        // downwards without testing r again.
        RemoveRow(glass, r);
        ++removed;
    }
    if (removedRows != nullptr) *removedRows = removed;
    return PlaceFigure(glass, figure, PlaceMode::Fall);
}

/*
 * Paints a game state into a pixel buffer, redrawing only glass cells whose colour differs from
 * the copy kept of the last painted glass. The preview is redrawn whole on each call, with a flag
 * telling whether its figure changed. Place() allocates the buffer and sets the preview's origin,
 * so it has to come before Paint().
 */
#include "CellPainter.h"

#include <algorithm>

void CellPainter::Place(int width, int height, PixelPoint previewTopLeft, PixelFormat format) {
    buffer_.Allocate(width, height, format);
    previewOrigin_ = previewTopLeft;
}

PixelRect CellPainter::PreviewCell(int i, int j) const {
    // Cells count from 1: cell (2, 3) lies two sides right of the origin and one down.
    return {previewOrigin_.X + PreviewCellSide * (j - 1),
            previewOrigin_.Y + PreviewCellSide * (i - 1), PreviewCellSide, PreviewCellSide};
}

PixelRect CellPainter::PreviewArea() const {
    return PreviewCell(1, 1).United(PreviewCell(PreviewRows, PreviewCols));
}

void CellPainter::Paint(const GameState& state, Repaint repaint) {
    // Has to precede DrawGlass(), which skips cells matching shownGlass_.
    if (repaint == Repaint::Full) InvalidateShown();
    DrawGlass(state.Glass);
    DrawPreview(state.NextKind, state.NextColor);
    // Copied only after the comparison; done earlier, every cell would match and none be drawn.
    std::copy(state.Glass.Cells.begin(), state.Glass.Cells.end(), shownGlass_.begin());
}

void CellPainter::DrawGlass(const Glass& glass) {
    // Count and area restart here, so they cover this pass alone.
    drawnCells_ = 0;
    drawnArea_ = {};
    for (int r = 1; r <= GlassRows; ++r) {
        for (int c = 1; c <= GlassCols; ++c) {
            const CellColor color = glass.Cell(r, c);
            if (color == shownGlass_[Glass::Index(r, c)]) continue;
            const PixelRect cell = GlassCell(r, c);
            if (color != EmptyCell)
                DrawFilledCell(cell, Palette[color]);
            else
                FillRect(cell, Palette[EmptyCell]);
            ++drawnCells_;
            drawnArea_ = drawnArea_.United(cell);
        }
    }
}

// The preview shows the template as it is stored, the way the figure will enter.
void CellPainter::DrawPreview(std::uint8_t kind, std::uint8_t color) {
    const ShownFigure next{kind, color};
    // Compared before shownPreview_ is overwritten, or no change would ever show.
    previewChanged_ = next != shownPreview_;
    shownPreview_ = next;
    // The index is unchecked: kind must be 0 to 6.
    const FigureGrid& shape = ShapeTable[kind];
    for (int i = 1; i <= PreviewRows; ++i) {
        for (int j = 1; j <= PreviewCols; ++j) {
            const PixelRect cell = PreviewCell(i, j);
            if (shape[i - 1][j - 1] != EmptyCell)
                DrawFilledCell(cell, Palette[color]);
            else
                FillRect(cell, EmptyPreviewCell);
        }
    }
}

// Dark left and bottom edges, light right and top ones; each corner belongs to the edge
// that runs towards it clockwise from the top-left, so every pixel is drawn once.
void CellPainter::DrawFilledCell(PixelRect cell, std::uint32_t fill) {
    const int left = cell.Left;
    const int top = cell.Top;
    const int side = cell.Width;
    // With side 20, the 18 x 18 inside and four edges of 19 make 324 + 76 = 400 pixels.
    FillRect({left + 1, top + 1, side - 2, side - 2}, fill);
    FillRect({left, top, 1, side - 1}, DarkEdge);
    FillRect({left, top + side - 1, side - 1, 1}, DarkEdge);
    FillRect({left + side - 1, top + 1, 1, side - 1}, LightEdge);
    FillRect({left + 1, top, side - 1, 1}, LightEdge);
}

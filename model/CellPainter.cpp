/*
 * Paints the glass and the next figure into a pixel buffer in memory. Place has to come first, as
 * it sizes the buffer and fixes the pixel format. Paint then draws the glass cells whose colour
 * differs from shownGlass_, draws the whole preview, and records the glass for the next
 * comparison. All painting ends in FillRect, which clips to the buffer and takes colours as
 * 0xAARRGGBB, converting them through Stored just before they are written.
 */
#include "CellPainter.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace {

// 0xAARRGGBB and 0xAABBGGRR into each other.
constexpr std::uint32_t SwapRedBlue(std::uint32_t word) {
    return (word & 0xff00ff00u) | ((word >> 16) & 0xffu) | ((word & 0xffu) << 16);
}

constexpr std::uint32_t ReverseBytes(std::uint32_t word) {
    return (word >> 24) | ((word >> 8) & 0xff00u) | ((word << 8) & 0xff0000u) | (word << 24);
}

// The word whose bytes in memory are R, G, B, A.
constexpr std::uint32_t RgbaWord(std::uint32_t argb) {
    // Yellow, 0xffffff00, becomes 0xff00ffff, which a little-endian machine stores as ff ff 00 ff;
    // a big-endian one needs the reversed word 0xffff00ff for the same bytes.
    const std::uint32_t abgr = SwapRedBlue(argb);
    return std::endian::native == std::endian::little ? abgr : ReverseBytes(abgr);
}

}  // namespace

void CellPainter::Place(int width, int height, PixelPoint previewTopLeft, PixelFormat format) {
    width_ = width;
    height_ = height;
    format_ = format;
    // Stored reads format_, so format_ must be set before this fill.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                   Stored(Unpainted));
    previewOrigin_ = previewTopLeft;
}

PixelRect CellPainter::PreviewCell(int i, int j) const {
    return {previewOrigin_.X + PreviewCellSide * (j - 1),
            previewOrigin_.Y + PreviewCellSide * (i - 1), PreviewCellSide, PreviewCellSide};
}

PixelRect CellPainter::PreviewArea() const {
    return PreviewCell(1, 1).United(PreviewCell(PreviewRows, PreviewCols));
}

void CellPainter::Paint(const GameState& state, Repaint repaint) {
    if (repaint == Repaint::Full) InvalidateShown();
    DrawGlass(state.Glass);
    DrawPreview(state.NextKind, state.NextColor);
    // Must follow DrawGlass: copied earlier, the new glass would equal shownGlass_ and no cell
    // would be drawn.
    std::copy(state.Glass.Cells.begin(), state.Glass.Cells.end(), shownGlass_.begin());
}

void CellPainter::DrawGlass(const Glass& glass) {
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
    // After InvalidateShown the remembered figure is 0, 0, so a full paint reports a change even
    // when the next figure is the same.
    previewChanged_ = next != shownPreview_;
    shownPreview_ = next;
    const FigureGrid& shape = ShapeTable[kind];
    for (int i = 1; i <= PreviewRows; ++i) {
        for (int j = 1; j <= PreviewCols; ++j) {
            const PixelRect cell = PreviewCell(i, j);
            // The template only tells which cells are filled; the colour comes from the argument.
            // Two rows are enough, since rows 3 and 4 of a template are empty.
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
    // For a side of 14 the inside takes 12 x 12 = 144 pixels and the four edges 13 each, together
    // 196 = 14 x 14.
    FillRect({left + 1, top + 1, side - 2, side - 2}, fill);
    FillRect({left, top, 1, side - 1}, DarkEdge);
    FillRect({left, top + side - 1, side - 1, 1}, DarkEdge);
    FillRect({left + side - 1, top + 1, 1, side - 1}, LightEdge);
    FillRect({left + 1, top, side - 1, 1}, LightEdge);
}

void CellPainter::FillRect(PixelRect area, std::uint32_t color) {
    const int left = std::max(area.Left, 0);
    const int right = std::min(area.Right(), width_);
    const int top = std::max(area.Top, 0);
    const int bottom = std::min(area.Bottom(), height_);
    // An area wholly left or right of the buffer would give std::fill a reversed range; one above
    // or below it needs no test, as the loop then never runs.
    if (left >= right) return;
    const std::uint32_t stored = Stored(color);
    for (int y = top; y < bottom; ++y) {
        const auto line = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
        std::fill(line + left, line + right, stored);
    }
}

std::uint32_t CellPainter::Stored(std::uint32_t argb) const {
    return format_ == PixelFormat::Argb32 ? argb : RgbaWord(argb);
}

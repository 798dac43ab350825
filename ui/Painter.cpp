#include "Painter.h"

#include <algorithm>

void GlassPainter::Place(QSize clientArea, QPoint previewTopLeft) {
    image_ = QImage(clientArea, QImage::Format_RGB32);
    image_.fill(Qt::black);
    previewOrigin_ = previewTopLeft;
}

QRect GlassPainter::GlassCell(int r, int c) {
    return {GlassLeft + GlassCellSide * (c - 1), GlassTop + GlassCellSide * (r - 1),
            GlassCellSide, GlassCellSide};
}

QRect GlassPainter::PreviewCell(int i, int j) const {
    return {previewOrigin_.x() + PreviewCellSide * (j - 1),
            previewOrigin_.y() + PreviewCellSide * (i - 1), PreviewCellSide, PreviewCellSide};
}

QRect GlassPainter::GlassArea() { return GlassCell(1, 1).united(GlassCell(GlassRows, GlassCols)); }

QRect GlassPainter::PreviewArea() const {
    return PreviewCell(1, 1).united(PreviewCell(PreviewRows, PreviewCols));
}

void GlassPainter::FormPaint(const GameState& state) {
    if (FullRepaint_ != 0) InvalidateShown();
    DrawGlass(state.Glass);
    DrawPreview(state.NextKind, state.NextColor);
    std::copy(state.Glass.Cells.begin(), state.Glass.Cells.end(), ShownGlass_.begin());
}

void GlassPainter::GlassChanged(const GameState& state) {
    FullRepaint_ = 0;
    FormPaint(state);
    FullRepaint_ = 1;
}

void GlassPainter::DrawGlass(const Glass& glass) {
    drawnCells_ = 0;
    drawnArea_ = {};
    for (int r = 1; r <= GlassRows; ++r) {
        for (int c = 1; c <= GlassCols; ++c) {
            const CellColor color = glass.Cell(r, c);
            if (color == ShownGlass_[Glass::Index(r, c)]) continue;
            const QRect cell = GlassCell(r, c);
            if (color != EmptyCell)
                DrawFilledCell(cell, Palette[color]);
            else
                FillRect(cell, Palette[EmptyCell]);
            ++drawnCells_;
            drawnArea_ |= cell;
        }
    }
}

// The preview shows the template as it is stored, the way the figure will enter.
void GlassPainter::DrawPreview(std::uint8_t kind, std::uint8_t color) {
    const ShownFigure next{kind, color};
    previewChanged_ = next != shownPreview_;
    shownPreview_ = next;
    const FigureGrid& shape = ShapeTable[kind];
    for (int i = 1; i <= PreviewRows; ++i) {
        for (int j = 1; j <= PreviewCols; ++j) {
            const QRect cell = PreviewCell(i, j);
            if (shape[i - 1][j - 1] != EmptyCell)
                DrawFilledCell(cell, Palette[color]);
            else
                FillRect(cell, EmptyPreviewCell);
        }
    }
}

// Dark left and bottom edges, light right and top ones; each corner belongs to the edge
// that runs towards it clockwise from the top-left, so every pixel is drawn once.
void GlassPainter::DrawFilledCell(QRect cell, QRgb fill) {
    const int left = cell.left();
    const int top = cell.top();
    const int side = cell.width();
    FillRect({left + 1, top + 1, side - 2, side - 2}, fill);
    FillRect({left, top, 1, side - 1}, DarkEdge);
    FillRect({left, top + side - 1, side - 1, 1}, DarkEdge);
    FillRect({left + side - 1, top + 1, 1, side - 1}, LightEdge);
    FillRect({left + 1, top, side - 1, 1}, LightEdge);
}

QRegion GlassPainter::ChangedArea() const {
    QRegion changed(drawnArea_);
    if (previewChanged_) changed += PreviewArea();
    return changed;
}

// One look-up of the pixels per fill: scanLine() would check for a shared image per row.
void GlassPainter::FillRect(QRect area, QRgb color) {
    area &= image_.rect();
    auto* pixels = reinterpret_cast<QRgb*>(image_.bits());
    const int stride = static_cast<int>(image_.bytesPerLine() / sizeof(QRgb));
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* line = pixels + y * stride;
        std::fill(line + area.left(), line + area.right() + 1, color);
    }
}

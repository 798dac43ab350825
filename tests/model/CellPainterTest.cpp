// The toolkit-free painter: the cell pixel rules in both pixel formats, and the choice of
// the cells an engine repaint draws.

#include "CellPainter.h"
#include "Layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t Navy = CellPainter::Palette[0];

CellPainter PlacedPainter(PixelFormat format) {
    CellPainter painter;
    const WindowLayout& layout = MainWindowLayout;
    painter.Place(layout.ClientWidth, layout.ClientHeight, layout.PreviewTopLeft, format);
    return painter;
}

// The first pixel of `cell` that breaks the rule, as text; empty when none does.
std::string FilledCellMismatch(const CellPainter& painter, PixelRect cell, std::uint32_t fill) {
    const int last = cell.Width - 1;
    for (int dy = 0; dy <= last; ++dy) {
        for (int dx = 0; dx <= last; ++dx) {
            std::uint32_t want = fill;
            if ((dx == 0 && dy < last) || (dy == last && dx < last))
                want = CellPainter::DarkEdge;
            else if (dx == last || dy == 0)
                want = CellPainter::LightEdge;
            const std::uint32_t got = painter.PixelAt(cell.Left + dx, cell.Top + dy);
            if (got != want) return "pixel +" + std::to_string(dx) + ",+" + std::to_string(dy);
        }
    }
    return {};
}

std::string SolidMismatch(const CellPainter& painter, PixelRect cell, std::uint32_t colour) {
    for (int y = cell.Top; y < cell.Bottom(); ++y)
        for (int x = cell.Left; x < cell.Right(); ++x)
            if (painter.PixelAt(x, y) != colour) return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

class CellPainterFormats : public ::testing::TestWithParam<PixelFormat> {};

TEST_P(CellPainterFormats, DrawFilledAndEmptyCellsPixelExact) {
    CellPainter painter = PlacedPainter(GetParam());
    GameState state;
    state.Glass.Cell(23, 1) = 5;
    state.Glass.Cell(1, 10) = 1;
    state.NextKind = 5;  // the I: row 1 filled, row 2 empty
    state.NextColor = 3;
    painter.Paint(state, Repaint::Full);

    EXPECT_EQ(FilledCellMismatch(painter, CellPainter::GlassCell(23, 1), CellPainter::Palette[5]), "");
    EXPECT_EQ(FilledCellMismatch(painter, CellPainter::GlassCell(1, 10), CellPainter::Palette[1]), "");
    EXPECT_EQ(SolidMismatch(painter, CellPainter::GlassCell(1, 1), Navy), "");
    EXPECT_EQ(SolidMismatch(painter, CellPainter::GlassCell(22, 1), Navy), "");
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(FilledCellMismatch(painter, painter.PreviewCell(1, j), CellPainter::Palette[3]), "") << j;
        EXPECT_EQ(SolidMismatch(painter, painter.PreviewCell(2, j), CellPainter::EmptyPreviewCell), "") << j;
    }
    // No background and no frames: the pixels beside the glass stay as they were.
    EXPECT_EQ(painter.PixelAt(4, 6), CellPainter::Unpainted);
    EXPECT_EQ(painter.PixelAt(5, 5), CellPainter::Unpainted);
    EXPECT_EQ(painter.PixelAt(145, 327), CellPainter::Unpainted);
    EXPECT_EQ(painter.PixelAt(170, 100), CellPainter::Unpainted);
}

INSTANTIATE_TEST_SUITE_P(Both, CellPainterFormats,
                         ::testing::Values(PixelFormat::Argb32, PixelFormat::Rgba8888));

TEST(CellPainterBuffer, HoldsTheFormatsByteOrderRowByRow) {
    GameState state;
    CellPainter argb = PlacedPainter(PixelFormat::Argb32);
    CellPainter rgba = PlacedPainter(PixelFormat::Rgba8888);
    argb.Paint(state, Repaint::Full);
    rgba.Paint(state, Repaint::Full);
    const PixelRect cell = CellPainter::GlassCell(1, 1);
    const std::size_t index = static_cast<std::size_t>(cell.Top * argb.Width() + cell.Left);
    EXPECT_EQ(argb.Pixels()[index], Navy);
    unsigned char bytes[4];
    std::memcpy(bytes, &rgba.Pixels()[index], 4);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x00);
    EXPECT_EQ(bytes[2], 0x80);
    EXPECT_EQ(bytes[3], 0xff);
    EXPECT_EQ(argb.Width(), 222);
    EXPECT_EQ(argb.Height(), 338);
}

TEST(CellPainterRepaint, AnEngineRepaintDrawsOnlyWhatDiffersFromTheShownGlass) {
    CellPainter painter = PlacedPainter(PixelFormat::Argb32);
    GameState state;
    state.NextColor = 2;
    painter.Paint(state, Repaint::ChangedCells);  // nothing shown yet: everything
    EXPECT_EQ(painter.DrawnGlassCells(), 230);
    EXPECT_EQ(painter.DrawnGlassArea(), CellPainter::GlassArea());
    EXPECT_TRUE(painter.PreviewChanged());

    painter.Paint(state, Repaint::ChangedCells);
    EXPECT_EQ(painter.DrawnGlassCells(), 0);
    EXPECT_TRUE(painter.DrawnGlassArea().IsEmpty());
    EXPECT_FALSE(painter.PreviewChanged());

    state.Glass.Cell(3, 4) = 6;
    state.Glass.Cell(4, 6) = 6;
    state.NextKind = 1;
    painter.Paint(state, Repaint::ChangedCells);
    EXPECT_EQ(painter.DrawnGlassCells(), 2);
    EXPECT_EQ(painter.DrawnGlassArea(), CellPainter::GlassCell(3, 4).United(CellPainter::GlassCell(4, 6)));
    EXPECT_TRUE(painter.PreviewChanged());
    EXPECT_EQ(painter.ShownGlass(), state.Glass.Cells);

    painter.Paint(state, Repaint::Full);
    EXPECT_EQ(painter.DrawnGlassCells(), 230);
    painter.InvalidateShown();
    painter.Paint(state, Repaint::ChangedCells);
    EXPECT_EQ(painter.DrawnGlassCells(), 230);
}

}  // namespace

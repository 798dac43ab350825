// The toolkit-free painter: the cell pixel rules in both pixel formats, and the choice of
// the cells an engine repaint draws.

#include "CellPainter.h"
#include "Layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// An empty glass cell is filled with palette entry 0. The byte-order test pins it to red 0, green
// 0, blue 0x80, alpha 0xff, so this word is 0xff000080.
constexpr std::uint32_t Navy = CellPainter::Palette[0];

// Each call gives a fresh painter that has shown nothing yet, so its first Paint draws every cell
// even when asked for changed cells only. Place comes before any painting or PreviewCell call,
// because it sets the buffer size, the preview corner and the pixel format.
CellPainter PlacedPainter(PixelFormat format) {
    CellPainter painter;
    const WindowLayout& layout = MainWindowLayout;
    painter.Place(layout.ClientWidth, layout.ClientHeight, layout.PreviewTopLeft, format);
    return painter;
}

// The pixel at (x, y) as 0xffRRGGBB, read from the buffer as `format` lays it out.
std::uint32_t PixelAt(const CellPainter& painter, int x, int y, PixelFormat format = PixelFormat::Argb32) {
    // Rows follow each other without padding, so the index is y times the width plus x. Nothing
    // checks the range: x and y must lie inside the buffer.
    const std::uint32_t word = painter.Pixels()[static_cast<std::size_t>(y * painter.Width() + x)];
    if (format == PixelFormat::Argb32) return word;
    // Copying the word to bytes reads them in memory order, so the result does not depend on the
    // machine's endianness. Bytes 00 00 80 ff come back as 0xff000080, which lets both formats be
    // compared with the same palette values.
    unsigned char rgba[4];
    std::memcpy(rgba, &word, 4);
    return std::uint32_t{rgba[3]} << 24 | std::uint32_t{rgba[0]} << 16 | std::uint32_t{rgba[1]} << 8 | rgba[2];
}

// The first pixel of `cell` that breaks the rule, as text; empty when none does.
std::string FilledCellMismatch(const CellPainter& painter, PixelRect cell, std::uint32_t fill,
                               PixelFormat format = PixelFormat::Argb32) {
    // The width bounds both loops, so the cell is taken to be square.
    const int last = cell.Width - 1;
    for (int dy = 0; dy <= last; ++dy) {
        for (int dx = 0; dx <= last; ++dx) {
            std::uint32_t want = fill;
            // The dark edge is tested first because the top left corner meets both rules and must
            // come out dark. Dark takes the left column and the bottom row up to, but not
            // including, the bottom right corner; light takes the top row after its first pixel
            // and the whole right column.
            if ((dx == 0 && dy < last) || (dy == last && dx < last))
                want = CellPainter::DarkEdge;
            else if (dx == last || dy == 0)
                want = CellPainter::LightEdge;
            const std::uint32_t got = PixelAt(painter, cell.Left + dx, cell.Top + dy, format);
            // The offset is relative to the cell's corner, unlike SolidMismatch, which reports
            // window coordinates.
            if (got != want) return "pixel +" + std::to_string(dx) + ",+" + std::to_string(dy);
        }
    }
    return {};
}

// Returns text rather than a bool, so that comparing with "" prints the first wrong pixel. Right()
// and Bottom() are one past the last pixel, and an empty rectangle reads nothing and passes.
std::string SolidMismatch(const CellPainter& painter, PixelRect cell, std::uint32_t colour,
                          PixelFormat format = PixelFormat::Argb32) {
    for (int y = cell.Top; y < cell.Bottom(); ++y)
        for (int x = cell.Left; x < cell.Right(); ++x)
            if (PixelAt(painter, x, y, format) != colour) return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

class CellPainterFormats : public ::testing::TestWithParam<PixelFormat> {};

TEST_P(CellPainterFormats, DrawFilledAndEmptyCellsPixelExact) {
    const PixelFormat format = GetParam();
    CellPainter painter = PlacedPainter(format);
    GameState state;
    // Row comes first, then column, both counted from 1: this is the bottom left cell and the next
    // line fills the top right one, so swapped or flipped axes show up.
    state.Glass.Cell(23, 1) = 5;
    state.Glass.Cell(1, 10) = 1;
    state.NextKind = 5;  // the I: row 1 filled, row 2 empty
    state.NextColor = 3;
    painter.Paint(state, Repaint::Full);

    EXPECT_EQ(FilledCellMismatch(painter, CellPainter::GlassCell(23, 1), CellPainter::Palette[5], format), "");
    EXPECT_EQ(FilledCellMismatch(painter, CellPainter::GlassCell(1, 10), CellPainter::Palette[1], format), "");
    EXPECT_EQ(SolidMismatch(painter, CellPainter::GlassCell(1, 1), Navy, format), "");
    // This cell lies directly above the filled one at (23, 1), so an edge drawn one pixel too high
    // would be caught here.
    EXPECT_EQ(SolidMismatch(painter, CellPainter::GlassCell(22, 1), Navy, format), "");
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(FilledCellMismatch(painter, painter.PreviewCell(1, j), CellPainter::Palette[3], format), "") << j;
        // Empty preview cells have a colour constant of their own instead of palette entry 0.
        EXPECT_EQ(SolidMismatch(painter, painter.PreviewCell(2, j), CellPainter::EmptyPreviewCell, format), "") << j;
    }
    // No background and no frames: the pixels beside the glass and the preview stay as
    // they were.
    const PixelRect glass = CellPainter::GlassArea();
    const PixelPoint preview = MainWindowLayout.PreviewTopLeft;
    EXPECT_EQ(PixelAt(painter, glass.Left - 1, glass.Top, format), CellPainter::Unpainted);
    EXPECT_EQ(PixelAt(painter, glass.Left, glass.Top - 1, format), CellPainter::Unpainted);
    // Right() is already the first column outside the glass, while Bottom() - 1 is still its last
    // row.
    EXPECT_EQ(PixelAt(painter, glass.Right(), glass.Bottom() - 1, format), CellPainter::Unpainted);
    EXPECT_EQ(PixelAt(painter, preview.X - 1, preview.Y, format), CellPainter::Unpainted);
}

INSTANTIATE_TEST_SUITE_P(Both, CellPainterFormats,
                         ::testing::Values(PixelFormat::Argb32, PixelFormat::Rgba8888));

// Reads the buffer directly instead of through PixelAt, so a mistake in that helper's conversion
// cannot hide a wrong layout.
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
    EXPECT_EQ(argb.Width(), MainWindowLayout.ClientWidth);
    EXPECT_EQ(argb.Height(), MainWindowLayout.ClientHeight);
}

// The glass's cells stand in their frame, its margin in from the frame's corner, row
// by row and column by column; the preview's at the layout's corner.
TEST(CellPainterPlaces, CellsStandWhereTheWindowShowsThem) {
    const CellPainter painter = PlacedPainter(PixelFormat::Argb32);
    const int side = GlassCellSide;
    const int left = GlassFrame.Left + GlassFrameMargin;
    const int top = GlassFrame.Top + GlassFrameMargin;
    EXPECT_EQ(CellPainter::GlassCell(1, 1), (PixelRect{left, top, side, side}));
    // One row down and two columns right: the unequal steps make a swap of row and column fail.
    EXPECT_EQ(CellPainter::GlassCell(2, 3), (PixelRect{left + 2 * side, top + side, side, side}));
    EXPECT_EQ(CellPainter::GlassCell(GlassRows, GlassCols),
              (PixelRect{left + (GlassCols - 1) * side, top + (GlassRows - 1) * side, side, side}));
    EXPECT_EQ(CellPainter::GlassArea(), (PixelRect{left, top, GlassCols * side, GlassRows * side}));
    // With the left and top margins built into the expected corner, this and the next check prove
    // that the frame encloses the cells with the same margin on all four sides.
    EXPECT_EQ(CellPainter::GlassArea().Right() + GlassFrameMargin, GlassFrame.Right());
    EXPECT_EQ(CellPainter::GlassArea().Bottom() + GlassFrameMargin, GlassFrame.Bottom());

    const PixelPoint corner = MainWindowLayout.PreviewTopLeft;
    const int small = CellPainter::PreviewCellSide;
    EXPECT_EQ(painter.PreviewCell(1, 1), (PixelRect{corner.X, corner.Y, small, small}));
    EXPECT_EQ(painter.PreviewCell(2, 4), (PixelRect{corner.X + 3 * small, corner.Y + small, small, small}));
    EXPECT_EQ(painter.PreviewArea(), (PixelRect{corner.X, corner.Y, 4 * small, 2 * small}));
}

// The preview shows the shape as it enters, its two rows of four cells.
struct PreviewCase {
    std::uint8_t kind;
    std::uint8_t color;
    const char* cells;  // row 1, a space, row 2; 1 for a filled cell
};

class CellPainterPreview : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(CellPainterPreview, ShowsTheNextShapeInItsColour) {
    const PreviewCase& c = GetParam();
    CellPainter painter = PlacedPainter(PixelFormat::Argb32);
    GameState state;
    state.NextKind = c.kind;
    state.NextColor = c.color;
    painter.Paint(state, Repaint::Full);
    for (int i = 1; i <= CellPainter::PreviewRows; ++i) {
        for (int j = 1; j <= CellPainter::PreviewCols; ++j) {
            const PixelRect cell = painter.PreviewCell(i, j);
            // Each row takes four characters and a space, hence the step of 5: cell (2, 1) reads
            // index 5, just after the space, and cell (2, 4) reads index 8, the last one.
            const bool filled = c.cells[5 * (i - 1) + (j - 1)] == '1';
            EXPECT_EQ(filled ? FilledCellMismatch(painter, cell, CellPainter::Palette[c.color])
                             : SolidMismatch(painter, cell, CellPainter::EmptyPreviewCell),
                      "")
                << "cell (" << i << ", " << j << ")";
        }
    }
}

// Kind 6 appears in two colours, which shows that the colour comes from NextColor and not from the
// kind.
INSTANTIATE_TEST_SUITE_P(Shapes, CellPainterPreview,
                         ::testing::Values(PreviewCase{5, 3, "1111 0000"}, PreviewCase{6, 6, "1100 1100"},
                                           PreviewCase{0, 2, "0100 1110"}, PreviewCase{6, 1, "1100 1100"},
                                           PreviewCase{1, 7, "1110 1000"}));

// The steps depend on their order: each Paint is compared with what the one before it left shown.
TEST(CellPainterRepaint, AnEngineRepaintDrawsOnlyWhatDiffersFromTheShownGlass) {
    CellPainter painter = PlacedPainter(PixelFormat::Argb32);
    GameState state;
    state.NextColor = 2;
    painter.Paint(state, Repaint::ChangedCells);  // nothing shown yet: everything
    // All 23 rows of 10 cells.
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
    // The drawn area is one rectangle around both cells, rows 3 to 4 and columns 4 to 6, so it
    // covers six cells although only two were drawn.
    EXPECT_EQ(painter.DrawnGlassArea(), CellPainter::GlassCell(3, 4).United(CellPainter::GlassCell(4, 6)));
    EXPECT_TRUE(painter.PreviewChanged());
    EXPECT_EQ(painter.ShownGlass(), state.Glass.Cells);

    // A row removal moves a cell from one figure colour to another: it is drawn anew.
    state.Glass.Cell(3, 4) = 2;
    painter.Paint(state, Repaint::ChangedCells);
    // The cell goes from 6 to 2 and is filled both times, so comparing only filled with empty
    // would miss it.
    EXPECT_EQ(painter.DrawnGlassCells(), 1);
    EXPECT_EQ(FilledCellMismatch(painter, CellPainter::GlassCell(3, 4), CellPainter::Palette[2]), "");

    painter.Paint(state, Repaint::Full);
    // A full repaint ignores the comparison: nothing has changed since the last Paint, yet all
    // cells are drawn.
    EXPECT_EQ(painter.DrawnGlassCells(), 230);
    // Forgets what was shown. Without this call the next repaint would find no difference and draw
    // 0 cells, as the second one above did.
    painter.InvalidateShown();
    painter.Paint(state, Repaint::ChangedCells);
    EXPECT_EQ(painter.DrawnGlassCells(), 230);
}

}  // namespace

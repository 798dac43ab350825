// The glass. PlaceFigure (floor, right wall, collision and its undo per mode),
// EraseFigure (only the figure's own cells), ClearFullRows, and the picture helpers.

#include "Glass.h"
#include "GlassText.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using falquin_test::FilledCells;
using falquin_test::GlassIs;
using falquin_test::GlassOf;
using falquin_test::MakeFigure;
using falquin_test::Stamp;

constexpr std::uint8_t LyingI = 3;     // Turn of the I lying flat (width 4)
constexpr std::uint8_t StandingI = 2;  // Turn of the I standing (height 4)

// ---------------------------------------------------------------------------------------
// Placement: stamping, floor, right wall

TEST(PlaceFigure, StampsTheFigureColourAndLeavesTheRest) {
    Glass glass = GlassOf(R"(
        1.........
        11......22
    )");
    const Glass before = glass;
    Figure t = MakeFigure(0, 3, 3, 10, 5);  // T at glass rows 11-12, columns 4-6
    ASSERT_TRUE(PlaceFigure(glass, t, PlaceMode::Fall));
    EXPECT_TRUE(t.InGlass);
    EXPECT_EQ(t.FigureCol, 3);
    EXPECT_EQ(t.FigureRow, 10);
    EXPECT_TRUE(GlassIs(glass, R"(
        row 11:
        ....5.....
        ...555....   row 12
        row 22:
        1.........
        11......22   row 23
    )"));
    EraseFigure(glass, t);
    EXPECT_FALSE(t.InGlass);
    EXPECT_EQ(glass, before);
}

struct KindTurn {
    std::uint8_t kind;
    std::uint8_t turn;
};

std::array<KindTurn, 28> AllKindsAndTurns() {
    std::array<KindTurn, 28> all{};
    for (std::uint8_t k = 0; k < KindCount; ++k)
        for (std::uint8_t t = 0; t < 4; ++t) all[4 * k + t] = {k, t};
    return all;
}

TEST(PlaceFigure, FallStopsAtTheFloorForEveryShape) {
    for (const auto [kind, turn] : AllKindsAndTurns()) {
        SCOPED_TRACE("kind " + std::to_string(kind) + " turn " + std::to_string(turn));
        Figure f = MakeFigure(kind, turn, 0, 0);
        const std::uint8_t lowest = static_cast<std::uint8_t>(GlassRows - f.FigureHeight());

        Glass glass{};
        f.FigureRow = lowest;
        EXPECT_TRUE(PlaceFigure(glass, f, PlaceMode::Fall)) << "height + row = 23 fits";
        EXPECT_EQ(f.FigureRow, lowest);
        EXPECT_EQ(FilledCells(glass), 4);

        Glass below{};
        Figure g = MakeFigure(kind, turn, 0, static_cast<std::uint8_t>(lowest + 1));
        EXPECT_FALSE(PlaceFigure(below, g, PlaceMode::Fall)) << "height + row = 24 is refused";
        EXPECT_EQ(g.FigureRow, lowest) << "one row less";
        EXPECT_FALSE(g.InGlass);
        EXPECT_EQ(FilledCells(below), 0) << "a refusal writes nothing";
    }
}

TEST(PlaceFigure, FallPushesTheFigureBackFromTheRightWall) {
    for (const auto [kind, turn] : AllKindsAndTurns()) {
        SCOPED_TRACE("kind " + std::to_string(kind) + " turn " + std::to_string(turn));
        const Figure probe = MakeFigure(kind, turn);
        const std::uint8_t rightmost = static_cast<std::uint8_t>(GlassCols - probe.FigureWidth());
        for (std::uint8_t col = rightmost; col <= 9; ++col) {
            Glass glass{};
            Figure f = MakeFigure(kind, turn, col, 5);
            EXPECT_TRUE(PlaceFigure(glass, f, PlaceMode::Fall));
            EXPECT_EQ(f.FigureCol, rightmost) << "from column offset " << int{col};
            EXPECT_EQ(f.FigureRow, 5);
        }
    }
}

TEST(PlaceFigure, LyingIAtColumn7IsPushedTo6ByFallOnly) {
    Glass glass{};
    Figure fall = MakeFigure(5, LyingI, 7, 0, 6);
    ASSERT_TRUE(PlaceFigure(glass, fall, PlaceMode::Fall));
    EXPECT_EQ(fall.FigureCol, 6);
    EXPECT_TRUE(GlassIs(glass, R"(
        row 1:
        ......6666
    )"));

    // Left and Right are limited by their callers; PlaceFigure does not push for them.
    // Outside the glass is never written: the placement is refused and its step undone.
    Glass left{};
    Figure l = MakeFigure(5, LyingI, 7, 0, 6);
    EXPECT_FALSE(PlaceFigure(left, l, PlaceMode::Left));
    EXPECT_EQ(l.FigureCol, 8) << "not pushed to 6; the Left undo adds one";
    EXPECT_EQ(FilledCells(left), 0);

    Glass right{};
    Figure r = MakeFigure(5, LyingI, 7, 0, 6);
    EXPECT_FALSE(PlaceFigure(right, r, PlaceMode::Right));
    EXPECT_EQ(r.FigureCol, 6) << "the Right undo takes one";
    EXPECT_EQ(FilledCells(right), 0);
}

// ---------------------------------------------------------------------------------------
// Collision and the undo of each mode

struct UndoCase {
    PlaceMode mode;
    int dcol;  // the undo's change to FigureCol
    int drow;  // and to FigureRow
    const char* name;
};

TEST(PlaceFigure, ACollisionUndoesTheStepOfItsMode) {
    constexpr std::array<UndoCase, 3> cases{{
        {PlaceMode::Fall, 0, -1, "Fall"},
        {PlaceMode::Left, +1, 0, "Left"},
        {PlaceMode::Right, -1, 0, "Right"},
    }};
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        Glass glass = GlassOf(R"(
            ....3.....   row 21
            ..........
            ..........
        )");
        const Glass before = glass;
        Figure o = MakeFigure(6, 3, 3, 19, 2);  // O on rows 20-21, columns 4-5: (21, 5) is taken
        EXPECT_FALSE(PlaceFigure(glass, o, c.mode));
        EXPECT_EQ(o.FigureCol, 3 + c.dcol);
        EXPECT_EQ(o.FigureRow, 19 + c.drow);
        EXPECT_FALSE(o.InGlass);
        EXPECT_TRUE(GlassIs(glass, before)) << "a refusal writes nothing";
    }
}

TEST(PlaceFigure, TheFallUndoAtRowZeroKeepsRowZero) {
    Glass glass = GlassOf(R"(
        row 1:
        ......1...   the T's top cell at the entry point is taken
    )");
    const Glass before = glass;
    Figure t = MakeFigure(0, 3, 5, 0, 2);
    EXPECT_FALSE(PlaceFigure(glass, t, PlaceMode::Fall));
    EXPECT_EQ(t.FigureRow, 0);
    EXPECT_EQ(t.FigureCol, 5);
    EXPECT_FALSE(t.InGlass);
    EXPECT_EQ(glass, before);
}

TEST(PlaceFigure, ACollisionWithOneCellOfFourRefusesTheWhole) {
    for (int r = 1; r <= 2; ++r)
        for (int c = 6; c <= 8; ++c) {
            Figure t = MakeFigure(0, 3, 5, 0, 2);  // cells (1,7), (2,6), (2,7), (2,8)
            const bool figureCell = (r == 1 && c == 7) || r == 2;
            Glass glass{};
            glass.Cell(r, c) = 4;
            EXPECT_EQ(PlaceFigure(glass, t, PlaceMode::Fall), !figureCell) << "(" << r << ", " << c << ")";
            EXPECT_EQ(FilledCells(glass), figureCell ? 1 : 5);
        }
}

// ---------------------------------------------------------------------------------------
// Erasing: only the figure's own cells, and only when it is in the glass

TEST(EraseFigure, ClearsOnlyTheFiguresOwnCells) {
    Glass glass = GlassOf(R"(
        .111......
        ..........
        1111111.11
    )");
    Figure s = MakeFigure(4, 3, 0, 18, 5);  // S: (19, 2-3) and (20, 1-2), just above the stack
    Stamp(glass, s);
    const Glass settled = GlassOf(R"(
        .111......
        ..........
        1111111.11
    )");
    EraseFigure(glass, s);
    EXPECT_FALSE(s.InGlass);
    EXPECT_TRUE(GlassIs(glass, settled));
}

TEST(EraseFigure, DoesNothingWhenTheFigureIsNotInTheGlass) {
    // The figure's shape lies over settled cells: taking it "out" must not clear them.
    const Glass settled = GlassOf(R"(
        .22.......
        22........
    )");
    Glass glass = settled;
    Figure s = MakeFigure(4, 3, 0, 21, 2);  // exactly over the settled cells, not in the glass
    EraseFigure(glass, s);
    EXPECT_TRUE(GlassIs(glass, settled));
    EXPECT_FALSE(s.InGlass);
}

TEST(EraseFigure, AfterARefusedStepWritesNothing) {
    // After a refused Left, Right or step down the offsets are back where
    // the figure was taken out, so the next EraseFigure writes only into empty cells.
    const Glass settled = GlassOf(R"(
        1.........
        1.........
    )");
    for (PlaceMode mode : {PlaceMode::Left, PlaceMode::Right, PlaceMode::Fall}) {
        Glass glass = settled;
        Figure o = MakeFigure(6, 3, 1, 20, 3);  // O on rows 21-22, columns 2-3
        Stamp(glass, o);
        EraseFigure(glass, o);
        if (mode == PlaceMode::Left) {
            --o.FigureCol;  // into column 1: taken
        } else if (mode == PlaceMode::Right) {
            glass.Cell(22, 4) = 1;  // a settled cell to the right
            ++o.FigureCol;
        } else {
            glass.Cell(23, 2) = 1;  // a settled cell below
            ++o.FigureRow;
        }
        const Glass beforeRefusal = glass;
        EXPECT_FALSE(PlaceFigure(glass, o, mode));
        EXPECT_EQ(o.FigureCol, 1);
        EXPECT_EQ(o.FigureRow, 20);
        EraseFigure(glass, o);
        EXPECT_TRUE(GlassIs(glass, beforeRefusal));
        // The next successful placement puts it back where it was.
        EXPECT_TRUE(PlaceFigure(glass, o, PlaceMode::Fall));
        EXPECT_EQ(FilledCells(glass), FilledCells(beforeRefusal) + 4);
    }
}

TEST(FigureFits, TellsInsideAndFree) {
    Glass glass = GlassOf("1.........");
    EXPECT_TRUE(FigureFits(glass, MakeFigure(6, 3, 1, 21)));
    EXPECT_FALSE(FigureFits(glass, MakeFigure(6, 3, 0, 21))) << "over (23, 1)";
    EXPECT_FALSE(FigureFits(glass, MakeFigure(6, 3, 0, 22))) << "below the floor";
    EXPECT_FALSE(FigureFits(glass, MakeFigure(6, 3, 9, 0))) << "past the right wall";
}

// ---------------------------------------------------------------------------------------
// Removing full rows

TEST(ClearFullRows, Rows21And23FullAreBothRemoved) {
    // Row 21 first; afterwards row 23 holds the old row 22, row 22 the old
    // row 20, row 21 the old row 19, and so on upwards; rows 1 and 2 are left empty.
    Glass glass = GlassOf(R"(
        3.........   row 17
        .3........   row 18
        ..3.......   row 19
        ...3......   row 20
        1111111111   row 21 full
        ....3.....   row 22
        2222222222   row 23 full
    )");
    Figure o = MakeFigure(6, 3, 5, 0, 7);
    Stamp(glass, o);
    EXPECT_TRUE(ClearFullRows(glass, o));
    EXPECT_TRUE(o.InGlass);
    EXPECT_EQ(o.FigureRow, 0);
    EXPECT_EQ(o.FigureCol, 5);
    EXPECT_TRUE(GlassIs(glass, R"(
        row 1:
        .....77...   row 1: the figure, put back where it stood
        .....77...   row 2
        row 19:
        3.........   row 19: old 17
        .3........   row 20: old 18
        ..3.......   row 21: old 19
        ...3......   row 22: old 20
        ....3.....   row 23: old 22
    )"));
}

TEST(ClearFullRows, FullRowsOneAndTwoAreRemovedLikeAnyOther) {
    Glass glass = GlassOf(R"(
        row 1:
        1234567123   row 1 full
        7654321765   row 2 full
        ......4...   row 3
        row 23:
        .5........
    )");
    Figure none;  // a figure of no cells, not in the glass
    EXPECT_TRUE(ClearFullRows(glass, none));
    EXPECT_TRUE(GlassIs(glass, R"(
        row 1:
        ..........   row 1 empty
        ..........   row 2 empty
        ......4...   row 3 unmoved: both rows above it went
        row 23:
        .5........
    )"));
}

TEST(ClearFullRows, AFullRowTwoTakesRowOneDownAndEmptiesRowOne) {
    Glass glass = GlassOf(R"(
        row 1:
        ..6.......
        2222222222
    )");
    Figure none;
    EXPECT_TRUE(ClearFullRows(glass, none));
    EXPECT_TRUE(GlassIs(glass, R"(
        row 2:
        ..6.......
    )"));
}

TEST(ClearFullRows, StackedFullRowsAllGoInOneCall) {
    Glass glass = GlassOf(R"(
        ..5.......
        1111111111
        2222222222
        3333333333
        4444444444
        .6........
    )");
    Figure none;
    EXPECT_TRUE(ClearFullRows(glass, none));
    EXPECT_TRUE(GlassIs(glass, R"(
        ..5.......
        .6........
    )"));
}

TEST(ClearFullRows, TheFigureItselfDoesNotMakeARowFull) {
    // The figure is taken out before the scan, so a row it completes stays until it settles.
    Glass glass = GlassOf("111111.111");
    Figure i = MakeFigure(5, StandingI, 6, 19, 4);  // standing I in column 7, rows 20-23
    Stamp(glass, i);
    const Glass before = glass;
    EXPECT_TRUE(ClearFullRows(glass, i));
    EXPECT_TRUE(GlassIs(glass, before));
}

TEST(ClearFullRows, ReturnsFalseAndLeavesTheFigureOutWhenItsPlaceIsTaken) {
    // A settled cell in row 1 comes down onto the figure's row-2 cell.
    Glass glass = GlassOf(R"(
        row 1:
        .....1....
        row 23:
        2222222222
    )");
    Figure t = MakeFigure(0, 3, 5, 0, 3);  // T at the entry point: (1, 7), (2, 6-8)
    Stamp(glass, t);
    EXPECT_FALSE(ClearFullRows(glass, t));
    EXPECT_FALSE(t.InGlass);
    EXPECT_EQ(t.FigureRow, 0);
    EXPECT_EQ(t.FigureCol, 5);
    EXPECT_TRUE(GlassIs(glass, R"(
        row 2:
        .....1....
    )")) << "the settled cell moved down, nothing else";
}

// ---------------------------------------------------------------------------------------
// The picture helpers the tests rely on

TEST(GlassText, StandsThePictureOnTheFloorAndReadsItBack) {
    Glass glass{};
    ASSERT_TRUE(GlassFromText(R"(
        7.........   a comment after the tenth cell is ignored
        .123456...
    )",
                              glass));
    EXPECT_EQ(glass.Cell(22, 1), 7);
    EXPECT_EQ(glass.Cell(23, 2), 1);
    EXPECT_EQ(glass.Cell(23, 7), 6);
    EXPECT_EQ(FilledCells(glass), 7);
    Glass again{};
    ASSERT_TRUE(GlassFromText(GlassToText(glass), again));
    EXPECT_EQ(again, glass);
    EXPECT_EQ(GlassToText(Glass{}).size(), static_cast<std::size_t>(GlassRows * (GlassCols + 1)));
}

TEST(GlassText, APictureHungFromARowStartsThere) {
    Glass glass{};
    ASSERT_TRUE(GlassFromText(R"(
        row 2:
        7.........
        .1........
    )",
                              glass));
    EXPECT_EQ(glass.Cell(2, 1), 7);
    EXPECT_EQ(glass.Cell(3, 2), 1);
    EXPECT_EQ(FilledCells(glass), 2);
    ASSERT_TRUE(GlassFromText("row 1:\n3.........\nrow 23:\n.........5\n", glass));
    EXPECT_EQ(glass.Cell(1, 1), 3);
    EXPECT_EQ(glass.Cell(23, 10), 5);
    EXPECT_EQ(FilledCells(glass), 2);
}

TEST(GlassText, RefusesBadPicturesAndLeavesTheGlassAlone) {
    Glass glass{};
    glass.Cell(5, 5) = 3;
    const Glass before = glass;
    EXPECT_FALSE(GlassFromText(".........", glass)) << "a line that is too short";
    EXPECT_FALSE(GlassFromText("....8.....", glass)) << "colour 8";
    EXPECT_FALSE(GlassFromText("....x.....", glass)) << "not a cell";
    std::string tall;
    for (int r = 0; r < 24; ++r) tall += "..........\n";
    EXPECT_FALSE(GlassFromText(tall, glass)) << "24 rows";
    EXPECT_FALSE(GlassFromText("row 23:\n..........\n..........\n", glass)) << "past the floor";
    EXPECT_FALSE(GlassFromText("row 0:\n..........\n", glass)) << "row 0";
    EXPECT_FALSE(GlassFromText("row 24:\n..........\n", glass)) << "row 24";
    EXPECT_FALSE(GlassFromText("row x:\n..........\n", glass)) << "no row number";
    EXPECT_FALSE(GlassFromText("row 5:\n..........\nrow 5:\n..........\n", glass)) << "back up";
    EXPECT_FALSE(GlassFromText("..........\nrow 23:\n..........\n", glass)) << "named after the first line";
    EXPECT_EQ(glass, before);
}

}  // namespace

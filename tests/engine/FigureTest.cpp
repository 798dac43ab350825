// The figure's shapes at every turn, its extent and colour, BuildFigure and the turn cycle.

#include "Figure.h"
#include "ShapeTable.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>

namespace {

using falquin_test::FigurePicture;
using falquin_test::MakeFigure;

// Counts whatever differs from EmptyCell, so cells of mixed colours count alike; a proper shape
// gives 4.
int OccupiedCells(const FigureGrid& grid) {
    int n = 0;
    for (const auto& row : grid)
        for (CellColor cell : row)
            if (cell != EmptyCell) ++n;
    return n;
}

// FigurePicture wants a whole Figure, so the bare grid is put into a default one. Comparing the
// resulting strings makes a failed check print the two shapes.
std::string GridPicture(const FigureGrid& grid) {
    Figure f;
    f.FigureCells = grid;
    return FigurePicture(f);
}

// ---------------------------------------------------------------------------------------
// Orientations, width and height for every kind and every Turn

struct OrientationCase {
    std::uint8_t kind;
    std::uint8_t turn;
    // Only the empties outside width x height are left out: ".#." keeps its last dot because the
    // shape is three columns wide.
    const char* picture;  // rows of FigureCells, '/' between rows, trailing empties left out
    std::uint8_t width;
    std::uint8_t height;
};

// Every shape at every turn state; turn 3 is the shape table's template, as a new figure
// enters (see Turn3IsTheTemplateColouredAsANewFigureGetsIt).
constexpr std::array<OrientationCase, 28> Orientations{{
    {0, 3, ".#./###", 3, 2}, {0, 2, ".#/##/.#", 2, 3}, {0, 1, "###/.#.", 3, 2}, {0, 0, "#./##/#.", 2, 3},
    {1, 3, "###/#..", 3, 2}, {1, 2, "#./#./##", 2, 3}, {1, 1, "..#/###", 3, 2}, {1, 0, "##/.#/.#", 2, 3},
    {2, 3, "###/..#", 3, 2}, {2, 2, "##/#./#.", 2, 3}, {2, 1, "#../###", 3, 2}, {2, 0, ".#/.#/##", 2, 3},
    {3, 3, "##./.##", 3, 2}, {3, 2, ".#/##/#.", 2, 3}, {3, 1, "##./.##", 3, 2}, {3, 0, ".#/##/#.", 2, 3},
    {4, 3, ".##/##.", 3, 2}, {4, 2, "#./##/.#", 2, 3}, {4, 1, ".##/##.", 3, 2}, {4, 0, "#./##/.#", 2, 3},
    {5, 3, "####", 4, 1},    {5, 2, "#/#/#/#", 1, 4},  {5, 1, "####", 4, 1},    {5, 0, "#/#/#/#", 1, 4},
    {6, 3, "##/##", 2, 2},   {6, 2, "##/##", 2, 2},    {6, 1, "##/##", 2, 2},   {6, 0, "##/##", 2, 2},
}};

// GoogleTest finds PrintTo through the namespace of OrientationCase. The int{} conversions matter,
// as a uint8_t would be streamed as a character.
void PrintTo(const OrientationCase& c, std::ostream* os) {
    *os << "{kind " << int{c.kind} << ", turn " << int{c.turn} << ", \"" << c.picture << "\"}";
}

class Orientation : public ::testing::TestWithParam<OrientationCase> {};

TEST_P(Orientation, BuildFigureMakesTheShapeOfItsTurn) {
    const OrientationCase& c = GetParam();
    const Figure f = MakeFigure(c.kind, c.turn, 0, 0, 5);
    EXPECT_EQ(FigurePicture(f), c.picture);
    EXPECT_EQ(f.FigureWidth(), c.width);
    EXPECT_EQ(f.FigureHeight(), c.height);
    EXPECT_EQ(OccupiedCells(f.FigureCells), 4);
    // Pushed into the top-left corner: nothing outside width x height.
    for (int r = 1; r <= 4; ++r)
        for (int c2 = 1; c2 <= 4; ++c2)
            if (r > c.height || c2 > c.width) {
                // Cell counts from 1, unlike FigureCells. For the standing I, 1 wide and 4 high,
                // the loop checks columns 2 to 4 of every row, which the picture leaves out.
                EXPECT_EQ(f.Cell(r, c2), EmptyCell) << "(" << r << ", " << c2 << ")";
            }
}

TEST_P(Orientation, EveryOccupiedCellHoldsTheFigureColourNeverOne) {
    const OrientationCase& c = GetParam();
    // Colours 2 to 7 are the ones that can expose a 1 left in the grid; with colour 1 it would
    // look the same.
    for (std::uint8_t color = 1; color <= 7; ++color) {
        const Figure f = MakeFigure(c.kind, c.turn, 0, 0, color);
        for (const auto& row : f.FigureCells)
            for (CellColor cell : row) EXPECT_TRUE(cell == EmptyCell || cell == color) << "colour " << int{color};
    }
}

// Test names have to be unique and made of letters, digits or underscores, so the name is built
// from the letter and the turn: kind 0 at turn 3 becomes T_Turn3.
std::string OrientationName(const ::testing::TestParamInfo<OrientationCase>& info) {
    static constexpr const char* Letters = "TLJZSIO";
    return std::string(1, Letters[info.param.kind]) + "_Turn" + std::to_string(info.param.turn);
}

INSTANTIATE_TEST_SUITE_P(AllKindsAllTurns, Orientation, ::testing::ValuesIn(Orientations), OrientationName);

// ---------------------------------------------------------------------------------------
// BuildFigure and the new-figure grid

TEST(Figure, Turn3IsTheTemplateColouredAsANewFigureGetsIt) {
    // Colouring the template by hand with ColorFigure gives a grid that owes nothing to
    // BuildFigure, and the two ways of making a figure must agree for every kind.
    for (std::uint8_t kind = 0; kind < KindCount; ++kind) {
        Figure plain;
        plain.FigureKind = kind;
        plain.FigureColor = 6;
        plain.FigureCells = ShapeTable[kind];
        plain.ColorFigure();
        const Figure built = MakeFigure(kind, 3, 0, 0, 6);
        EXPECT_EQ(built.FigureCells, plain.FigureCells) << "kind " << int{kind};
    }
}

TEST(Figure, BuildFigureChangesOnlyTheGrid) {
    Figure f;
    f.FigureKind = 2;
    f.FigureColor = 7;
    f.Turn = 1;
    f.FigureCol = 4;
    f.FigureRow = 9;
    f.InGlass = true;
    f.FigureCells[3][3] = 1;  // stale content is replaced, not kept
    // Copied before the call and then given the new grid, so the comparison is about the other
    // fields: kind, colour, turn, position and InGlass must come through untouched.
    Figure expected = f;
    f.BuildFigure();
    expected.FigureCells = f.FigureCells;
    EXPECT_EQ(f, expected);
    EXPECT_EQ(FigurePicture(f), "#../###");
    EXPECT_EQ(f.Cell(4, 4), EmptyCell);
}

// The first and last cells catch a loop that stops short, and the 9 shows that a value other than
// 1 is recoloured too.
TEST(Figure, ColorFigureVisitsAllSixteenCells) {
    Figure f;
    f.FigureColor = 4;
    f.FigureCells[0][0] = 1;
    f.FigureCells[3][3] = 9;
    f.FigureCells[2][1] = 1;
    f.ColorFigure();
    EXPECT_EQ(f.FigureCells[0][0], 4);
    EXPECT_EQ(f.FigureCells[3][3], 4);
    EXPECT_EQ(f.FigureCells[2][1], 4);
    EXPECT_EQ(OccupiedCells(f.FigureCells), 3) << "empty cells stay empty";
}

TEST(Figure, WidthAndHeightOfAnEmptyGridAreZero) {
    const Figure f;
    EXPECT_EQ(f.FigureWidth(), 0);
    EXPECT_EQ(f.FigureHeight(), 0);
}

TEST(Figure, WidthAndHeightCountTheFarthestOccupiedCell) {
    Figure f;
    f.FigureCells[0][0] = 2;
    f.FigureCells[2][3] = 2;  // not a shape, but the extent is by the farthest cell
    EXPECT_EQ(f.FigureWidth(), 4);
    EXPECT_EQ(f.FigureHeight(), 3);
}

// ---------------------------------------------------------------------------------------
// The turn cycle

// The test's own quarter turn counter-clockwise on the screen, pushed into the corner.
FigureGrid CounterClockwise(const FigureGrid& grid) {
    FigureGrid turned{};
    // The top row becomes the left column, read from the bottom up: the cell at row 0, column 3
    // goes to row 0, column 0.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) turned[3 - c][r] = grid[r][c];
    // Both start past the last index. On an empty grid they stay at 4, the pushing loop below does
    // nothing and the result is empty.
    int top = 4;
    int left = 4;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (turned[r][c] != EmptyCell) {
                if (r < top) top = r;
                if (c < left) left = c;
            }
    // Worked through for the T at turn 3: its cells turn into (1, 1), (2, 0), (2, 1) and (3, 1),
    // so top is 1 and left 0, and the push gives ".#/##/.#", its picture at turn 2.
    FigureGrid pushed{};
    for (int r = top; r < 4; ++r)
        for (int c = left; c < 4; ++c) pushed[r - top][c - left] = turned[r][c];
    return pushed;
}

// Turn 3, 2, 1, 0, 3 again: each step a quarter turn counter-clockwise.
TEST(TurnCycle, GoesThreeTwoOneZeroEachAQuarterTurnCounterClockwise) {
    EXPECT_EQ(NextTurn(3), 2);
    EXPECT_EQ(NextTurn(2), 1);
    EXPECT_EQ(NextTurn(1), 0);
    EXPECT_EQ(NextTurn(0), 3);
    for (std::uint8_t kind = 0; kind < KindCount; ++kind)
        for (std::uint8_t turn = 0; turn < 4; ++turn) {
            const Figure now = MakeFigure(kind, turn, 0, 0, 3);
            const Figure next = MakeFigure(kind, NextTurn(turn), 0, 0, 3);
            EXPECT_EQ(GridPicture(next.FigureCells), GridPicture(CounterClockwise(now.FigureCells)))
                << "kind " << int{kind} << " turn " << int{turn};
        }
}

}  // namespace

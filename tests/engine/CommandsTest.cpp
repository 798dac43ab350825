// The player's commands and their edge cases.

#include "Game.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using falquin_test::FilledCells;
using falquin_test::GlassIs;
using falquin_test::IntervalCall;
using falquin_test::MakeFigure;
using falquin_test::Rig;
using falquin_test::Settled;
using falquin_test::StateWith;
using Calls = std::vector<std::string>;

// Kind numbers, MakeFigure's first argument. The digits in the glass pictures come from its last
// argument instead: MakeFigure(I, 3, 0, 21, 6) is drawn as 6666.
constexpr std::uint8_t I = 5;
constexpr std::uint8_t O = 6;
constexpr std::uint8_t T = 0;

struct Command {
    const char* name;
    void (Game::*run)();
};

constexpr std::array<Command, 5> Commands{{
    {"MoveLeft", &Game::MoveLeft},
    {"MoveRight", &Game::MoveRight},
    {"TurnFigure", &Game::TurnFigure},
    {"StepDown", &Game::StepDown},
    {"DropFigure", &Game::DropFigure},
}};

// ---------------------------------------------------------------------------------------
// Moving left and right

struct MoveCase {
    const char* name;
    void (Game::*move)();
    int step;  // -1 left, +1 right
};

constexpr std::array<MoveCase, 2> Moves{{{"MoveLeft", &Game::MoveLeft, -1}, {"MoveRight", &Game::MoveRight, 1}}};

TEST(Move, GoesOneColumnAndDraws) {
    for (const MoveCase& move : Moves) {
        SCOPED_TRACE(move.name);
        // FigureCol and FigureRow count the columns and rows before the figure's box, while cells
        // are numbered from 1: offsets 4 and 6 with a box 3 wide and 2 high cover columns 5 to 7
        // and rows 7 to 8. A picture without a row label is the bottom of the glass, down to row
        // 23.
        const Figure t = MakeFigure(T, 3, 4, 6, 2);  // (7, 6), (8, 5-7)
        Rig rig(StateWith("", &t));
        (rig.game.*move.move)();
        EXPECT_EQ(rig.host.calls, (Calls{"GlassChanged"}));
        EXPECT_EQ(rig.State().Figure.FigureCol, 4 + move.step);
        EXPECT_EQ(rig.State().Figure.FigureRow, 6);
        EXPECT_TRUE(rig.State().Figure.InGlass);
        EXPECT_TRUE(GlassIs(rig.State().Glass, move.step < 0 ? R"(
            row 7:
            ....2.....
            ...222....
        )" : R"(
            row 7:
            ......2...
            .....222..
        )"));
    }
}

// Among them the lying I at column offset 6 and the O at 8 on the right.
TEST(Move, AtTheWallDoesNothingForEveryShapeAndTurn) {
    for (const MoveCase& move : Moves)
        for (std::uint8_t kind = 0; kind < KindCount; ++kind)
            for (std::uint8_t turn = 0; turn < 4; ++turn) {
                const int width = MakeFigure(kind, turn).FigureWidth();
                // The last offset that fits: with 10 columns, a figure 3 wide stops at 7 and
                // covers columns 8 to 10.
                const auto col = static_cast<std::uint8_t>(move.step < 0 ? 0 : GlassCols - width);
                const Figure f = MakeFigure(kind, turn, col, 10);
                const GameState before = StateWith("", &f);
                Rig rig(before);
                (rig.game.*move.move)();
                // The whole state must match, InGlass included: the wall refuses the move with the
                // figure still in the glass, unlike a settled cell, which leaves it out.
                EXPECT_EQ(rig.State(), before) << move.name << ", kind " << int{kind} << " turn " << int{turn};
                EXPECT_TRUE(rig.host.calls.empty());
            }
}

// Refused by a settled cell beside it: nothing drawn, the column kept, the figure out of
// the glass until its next step puts it back.
TEST(Move, BlockedIsRefusedAndLeavesTheFigureOutUntilItsNextStep) {
    for (const MoveCase& move : Moves) {
        SCOPED_TRACE(move.name);
        // The settled column runs one row below the figure, so it blocks the move at rows 21 and
        // 22 and still leaves row 23 under the figure free for the fall tested below.
        const Figure o = MakeFigure(O, 3, 1, 20, 3);  // rows 21-22, columns 2-3
        const GameState before = StateWith(move.step < 0 ? R"(
            1.........
            1.........
            1.........
        )" : R"(
            ...1......
            ...1......
            ...1......
        )",
                                           &o);
        Rig rig(before);
        (rig.game.*move.move)();
        EXPECT_TRUE(rig.host.calls.empty()) << "a refusal draws nothing";
        EXPECT_EQ(rig.State().Figure.FigureCol, 1);
        EXPECT_EQ(rig.State().Figure.FigureRow, 20);
        EXPECT_FALSE(rig.State().Figure.InGlass);
        // Settled gives the glass without the figure, so the figure's own cells must be gone and
        // only the three 1s remain.
        EXPECT_TRUE(GlassIs(rig.State().Glass, Settled(before)));
        rig.game.Tick();  // the next step puts it back: it falls one row
        EXPECT_TRUE(rig.State().Figure.InGlass);
        EXPECT_EQ(rig.State().Figure.FigureRow, 21);
        // 3 settled cells and the figure's 4 make 7 before and after, so it was put back whole and
        // nothing was overwritten.
        EXPECT_EQ(FilledCells(rig.State().Glass), FilledCells(before.Glass));
    }
}

// ---------------------------------------------------------------------------------------
// Turning

TEST(TurnFigure, TurnsAtTheTopLeftCornerAndDraws) {
    // The turn goes from 3 down to 2 and the offsets stay 2 and 8, so the figure still starts at
    // column 3, row 9, and now reaches down to row 11.
    const Figure l = MakeFigure(1, 3, 2, 8, 4);
    Rig rig(StateWith("", &l));
    rig.game.TurnFigure();
    EXPECT_EQ(rig.host.calls, (Calls{"GlassChanged"}));
    const Figure& f = rig.State().Figure;
    EXPECT_EQ(f.Turn, 2);
    EXPECT_EQ(f.FigureCol, 2);
    EXPECT_EQ(f.FigureRow, 8);
    EXPECT_EQ(falquin_test::FigurePicture(f), "#./#./##");
    EXPECT_TRUE(GlassIs(rig.State().Glass, R"(
        row 9:
        ..4.......
        ..4.......
        ..44......   row 11
    )"));
}

TEST(TurnFigure, TurningAnOChangesOnlyTheTurn) {
    const Figure o = MakeFigure(O, 3, 4, 12, 5);
    const GameState before = StateWith("", &o);
    Rig rig(before);
    // Turns count down and wrap from 0 to 3, so four of them bring the figure back to where it
    // began.
    for (std::uint8_t expected : {2, 1, 0, 3}) {
        rig.game.TurnFigure();
        GameState want = before;
        want.Figure.Turn = expected;
        EXPECT_EQ(rig.State(), want);
    }
}

TEST(TurnFigure, AStandingIAgainstTheRightWallIsPushedToColumnOffset6) {
    for (std::uint8_t standing : {std::uint8_t{2}, std::uint8_t{0}}) {
        // At offset 9 the figure is 1 wide and touches the right wall. Lying it is 4 wide and
        // would end at column 13, so it is pushed to 10 - 4 = 6 and covers columns 7 to 10. Turns
        // 2 and 0 both stand, so both are tried.
        const Figure i = MakeFigure(I, standing, 9, 10, 6);
        Rig rig(StateWith("", &i));
        rig.game.TurnFigure();
        const Figure& f = rig.State().Figure;
        EXPECT_EQ(f.Turn, NextTurn(standing));
        EXPECT_EQ(f.FigureWidth(), 4);
        EXPECT_EQ(f.FigureCol, 6);
        EXPECT_EQ(f.FigureRow, 10);
        EXPECT_TRUE(GlassIs(rig.State().Glass, R"(
            row 11:
            ......6666
        )"));
    }
}

// A turn refused where the figure stands is tried once more one row up, in the figure's
// old turn and at the column the turn's push from the right wall gave it.
struct LiftedTurnCase {
    const char* name;
    Figure figure;
    const char* settled;  // the glass without the figure
    std::uint8_t col;     // where the fallback put it, one row up
    const char* glass;    // the glass afterwards
};

TEST(TurnFigure, RefusedIsLiftedOneRowInItsOldTurn) {
    const std::array<LiftedTurnCase, 3> cases{{
        {"by the floor: standing, the lying I would reach row 25",
         MakeFigure(I, 3, 0, 21, 6), "111111111.", 0, R"(
            row 21:
            6666......
            ..........
            111111111.
        )"},
        {"by a settled cell under the turned T's foot (21, 4)", MakeFigure(T, 3, 2, 18, 5), R"(
            ...1......
            ...1......
            ...1......
        )", 2, R"(
            row 18:
            ...5......
            ..555.....
            ..........
            ...1......
            ...1......
            ...1......
        )"},
        {"a standing I in column 10 would lie over (11, 8): put back at the pushed column",
         MakeFigure(I, 2, 9, 10, 6), R"(
            row 11:
            .......1..
        )", 6, R"(
            row 10:
            ......6...
            ......61..
            ......6...
            ......6...
        )"},
    }};
    for (const LiftedTurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(StateWith(c.settled, &c.figure));
        rig.game.TurnFigure();
        const Figure& f = rig.State().Figure;
        EXPECT_EQ(f.Turn, c.figure.Turn) << "back in its old turn";
        EXPECT_EQ(f.FigureRow, c.figure.FigureRow - 1) << "one row up";
        EXPECT_EQ(f.FigureCol, c.col);
        EXPECT_TRUE(f.InGlass);
        EXPECT_EQ(rig.host.calls, (Calls{"GlassChanged"})) << "drawn only by the fallback placement";
        EXPECT_TRUE(GlassIs(rig.State().Glass, c.glass));
    }
}

// When the fallback is refused too, or there is no row above, the figure goes back to its
// old turn, column and row, in the glass: the game is as it was.
struct RestoredTurnCase {
    const char* name;
    Figure figure;
    const char* settled;
};

TEST(TurnFigure, RefusedTwiceGoesBackExactlyAsItWas) {
    // First case: the old T covers (11, 3) and (12, 2-4). Turned, its foot reaches (13, 3); one
    // row up, its base reaches (11, 2); both cells are taken. Third case: the push to column
    // offset 6 has to be undone too, so the figure ends at offset 9.
    const std::array<RestoredTurnCase, 3> cases{{
        {"the turned T meets (13, 3), one row up the old T meets the ledge (11, 2)",
         MakeFigure(T, 3, 1, 10, 3), R"(
            row 11:
            11........
            1.........
            1.1.......
            1.1.......
            1.1.......
            1.1.......
            1.1.......
            1.1.......
            1.1.......
            1.1.......
            1.1.......
            1.1.......
            1.1.......
        )"},
        {"at row 0, with a cell under the turned T's foot", MakeFigure(T, 3, 5, 0, 2), R"(
            row 3:
            ......1...
        )"},
        {"at row 0, a standing I in column 10: lying takes (1, 8), standing at column 7 (2, 7)",
         MakeFigure(I, 2, 9, 0, 6), R"(
            row 1:
            .......1..
            ......1...
        )"},
    }};
    for (const RestoredTurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        const GameState before = StateWith(c.settled, &c.figure);
        Rig rig(before);
        rig.game.TurnFigure();
        EXPECT_EQ(rig.State(), before);
        EXPECT_TRUE(rig.State().Figure.InGlass);
        EXPECT_EQ(rig.host.calls, (Calls{"GlassChanged"})) << "drawn once, by the placement that puts it back";
    }
}

// ---------------------------------------------------------------------------------------
// Stepping down and dropping

TEST(StepDown, MovesOneRowAndAddsFivePoints) {
    const Figure t = MakeFigure(T, 3, 5, 3);
    Rig rig(StateWith("", &t));
    rig.game.StepDown();
    EXPECT_EQ(rig.host.calls, (Calls{"GlassChanged"}));
    EXPECT_EQ(rig.State().Figure.FigureRow, 4);
    EXPECT_TRUE(rig.State().Figure.InGlass);
    EXPECT_EQ(rig.State().Score, 5);
    EXPECT_TRUE(rig.State().FigureInPlay) << "a step down never lands the figure";
}

TEST(StepDown, OnTheStackStillAddsFivePointsAndTheNextTickLandsIt) {
    const Figure o = MakeFigure(O, 3, 0, 19, 3);  // rows 20-21, on the stack
    const GameState before = StateWith(R"(
        11........
        11........
    )",
                                       &o);
    Rig rig(before);
    rig.game.StepDown();
    // The refused step takes the figure out of the glass without a drawing, so the host hears
    // nothing, yet the points are added.
    EXPECT_TRUE(rig.host.calls.empty());
    EXPECT_EQ(rig.State().Score, 5);
    EXPECT_EQ(rig.State().Figure.FigureRow, 19);
    EXPECT_FALSE(rig.State().Figure.InGlass) << "rests out of the glass until the tick";
    EXPECT_TRUE(rig.State().FigureInPlay);
    EXPECT_TRUE(GlassIs(rig.State().Glass, Settled(before)));
    // Already out of the glass, the figure is refused again and the points are added again: 5 + 5
    // = 10.
    rig.game.StepDown();
    EXPECT_EQ(rig.State().Score, 10);

    rig.game.Tick();
    // The landing tick sends the interval, here still that of level 1, and then draws once.
    EXPECT_EQ(rig.host.calls, (Calls{IntervalCall(Game::TickInterval(1)), "GlassChanged"}));
    EXPECT_FALSE(rig.State().FigureInPlay);
    // The landing adds 20 to the 10 points of the two steps.
    EXPECT_EQ(rig.State().Score, 30);
    EXPECT_TRUE(GlassIs(rig.State().Glass, before.Glass)) << "put back where it rested";
}

TEST(DropFigure, FallsAllTheWayForFivePointsAndLandsOnTheNextTick) {
    const Figure t = MakeFigure(T, 3, 5, 0, 2);
    Rig rig(StateWith("", &t));
    rig.game.DropFigure();
    // The T is 2 rows high and the glass 23, so it falls from offset 0 to 21, one drawing a row.
    // The try at 22 is refused and draws nothing, but leaves the figure out, which is why no cell
    // is filled below.
    EXPECT_EQ(rig.host.Count("GlassChanged"), 21) << "one drawing per row fallen";
    EXPECT_EQ(rig.host.calls.size(), 21u);
    EXPECT_EQ(rig.State().Score, 5);
    EXPECT_EQ(rig.State().Figure.FigureRow, 21);
    EXPECT_FALSE(rig.State().Figure.InGlass);
    EXPECT_TRUE(rig.State().FigureInPlay) << "the drop does not land it";
    EXPECT_EQ(FilledCells(rig.State().Glass), 0);

    rig.host.Clear();
    rig.game.Tick();
    EXPECT_EQ(rig.host.calls, (Calls{IntervalCall(Game::TickInterval(1)), "GlassChanged"}));
    EXPECT_FALSE(rig.State().FigureInPlay);
    // 5 for the drop and 10 for the landing; the drop's points do not grow with the 21 rows.
    EXPECT_EQ(rig.State().Score, 15);
    EXPECT_TRUE(GlassIs(rig.State().Glass, R"(
        ......2...
        .....222..
    )"));
}

TEST(DropFigure, StopsOnTheStack) {
    const Figure i = MakeFigure(I, 2, 2, 0, 6);  // standing I in column 3
    Rig rig(StateWith(R"(
        ..7.......
        ..7.......
        777.......
    )",
                      &i));
    rig.game.DropFigure();
    // The topmost 7 in column 3 is at row 21 and the figure is 4 high, so its offset is 21 - 1 - 4
    // = 16.
    EXPECT_EQ(rig.State().Figure.FigureRow, 16);  // rows 17 to 20
    rig.game.Tick();
    EXPECT_TRUE(GlassIs(rig.State().Glass, R"(
        ..6.......   row 17
        ..6.......
        ..6.......
        ..6.......   row 20
        ..7.......
        ..7.......
        777.......
    )"));
}

TEST(DropFigure, OnARestingFigureAddsFivePointsAndMovesNothing) {
    const Figure o = MakeFigure(O, 3, 4, 21, 3);  // on the floor
    const GameState before = StateWith("", &o);
    Rig rig(before);
    rig.game.DropFigure();
    EXPECT_TRUE(rig.host.calls.empty());
    EXPECT_EQ(rig.State().Score, 5);
    EXPECT_EQ(rig.State().Figure.FigureRow, 21);
    EXPECT_EQ(rig.State().Figure.FigureCol, 4);
    EXPECT_TRUE(GlassIs(Settled(rig.State()), Settled(before)));
    rig.game.Tick();
    EXPECT_TRUE(GlassIs(rig.State().Glass, before.Glass));
    EXPECT_EQ(rig.State().Score, 25);
}

// ---------------------------------------------------------------------------------------
// No figure in play: every command does nothing

void ExpectAllCommandsDoNothing(Rig& rig, const char* when) {
    for (const Command& command : Commands) {
        // A copy, taken afresh for each command, so that a failure names the command that changed
        // something and not one after it.
        const GameState before = rig.State();
        rig.host.Clear();
        (rig.game.*command.run)();
        EXPECT_EQ(rig.State(), before) << command.name << " " << when;
        EXPECT_TRUE(rig.host.calls.empty()) << command.name << " " << when;
    }
}

TEST(Commands, DoNothingBeforeTheFirstFigure) {
    // The engine starts without a figure, and until a tick brings one in no command may move
    // anything or add points.
    Rig rig(8);
    ExpectAllCommandsDoNothing(rig, "before the first tick");
}

TEST(Commands, DoNothingBetweenTheLandingTickAndTheNextFigure) {
    // At row offset 21 the T stands on the floor, so a single tick lands it and leaves no figure
    // in play until the next one.
    const Figure t = MakeFigure(T, 3, 4, 21, 2);
    Rig rig(StateWith("", &t));
    rig.game.Tick();
    ASSERT_FALSE(rig.State().FigureInPlay);
    ExpectAllCommandsDoNothing(rig, "after the landing tick");
}

TEST(Commands, DoNothingAfterAReset) {
    // The figure is in mid-fall with free space around it, so the commands would have something to
    // move if the reset left it in play.
    const Figure t = MakeFigure(T, 3, 4, 8, 2);
    Rig rig(StateWith("1111......", &t));
    rig.game.ResetGame();
    ExpectAllCommandsDoNothing(rig, "after a reset");
}

TEST(Commands, WorkWhileAFigureIsInPlay) {
    // The counterpart of the tests above: each command changes something in play.
    for (const Command& command : Commands) {
        // A fresh game for each command, with free space on both sides, below and for the turn, so
        // that no command is refused.
        const Figure t = MakeFigure(T, 3, 4, 8, 2);
        const GameState before = StateWith("", &t);
        Rig rig(before);
        (rig.game.*command.run)();
        EXPECT_NE(rig.State(), before) << command.name;
    }
}

}  // namespace

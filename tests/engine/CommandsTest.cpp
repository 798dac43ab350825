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
using falquin_test::MakeFigure;
using falquin_test::Rig;
using falquin_test::Settled;
using falquin_test::StateWith;
using Calls = std::vector<std::string>;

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

TEST(MoveLeft, MovesOneColumnAndDraws) {
    const Figure t = MakeFigure(T, 3, 4, 6, 2);
    Rig rig(StateWith("", &t));
    rig.game.MoveLeft();
    EXPECT_EQ(rig.host.calls, (Calls{"GlassChanged"}));
    EXPECT_EQ(rig.State().Figure.FigureCol, 3);
    EXPECT_EQ(rig.State().Figure.FigureRow, 6);
    EXPECT_TRUE(rig.State().Figure.InGlass);
    EXPECT_EQ(FilledCells(rig.State().Glass), 4);
    EXPECT_EQ(rig.State().Glass.Cell(7, 5), 2) << "the T's top now in column 5";
}

TEST(MoveLeft, AtColumnZeroDoesNothing) {
    for (std::uint8_t kind = 0; kind < KindCount; ++kind) {
        const Figure f = MakeFigure(kind, 3, 0, 4);
        const GameState before = StateWith("", &f);
        Rig rig(before);
        rig.game.MoveLeft();
        EXPECT_EQ(rig.State(), before) << "kind " << int{kind};
        EXPECT_TRUE(rig.host.calls.empty());
    }
}

TEST(MoveLeft, BlockedIsRefusedAndLeavesTheFigureOutUntilItsNextStep) {
    const Figure o = MakeFigure(O, 3, 1, 20, 3);  // rows 21-22, columns 2-3
    const GameState before = StateWith(R"(
        1.........
        1.........
        1.........
    )",
                                       &o);
    Rig rig(before);
    rig.game.MoveLeft();
    EXPECT_TRUE(rig.host.calls.empty()) << "a refusal draws nothing";
    EXPECT_EQ(rig.State().Figure.FigureCol, 1);
    EXPECT_EQ(rig.State().Figure.FigureRow, 20);
    EXPECT_FALSE(rig.State().Figure.InGlass);
    EXPECT_TRUE(GlassIs(rig.State().Glass, Settled(before)));
    rig.game.Tick();  // the next step puts it back: it falls one row
    EXPECT_TRUE(rig.State().Figure.InGlass);
    EXPECT_EQ(rig.State().Figure.FigureRow, 21);
    EXPECT_EQ(FilledCells(rig.State().Glass), FilledCells(before.Glass));
}

TEST(MoveRight, MovesOneColumnAndDraws) {
    const Figure i = MakeFigure(I, 3, 4, 0, 6);  // lying I, columns 5 to 8
    Rig rig(StateWith("", &i));
    rig.game.MoveRight();
    EXPECT_EQ(rig.host.calls, (Calls{"GlassChanged"}));
    EXPECT_EQ(rig.State().Figure.FigureCol, 5);
    Glass expected{};
    for (int c = 6; c <= 9; ++c) expected.Cell(1, c) = 6;
    EXPECT_TRUE(GlassIs(rig.State().Glass, expected));
}

TEST(MoveRight, AtTheRightWallDoesNothingForEveryShape) {
    // Among them the lying I at column offset 6 and the O at 8.
    for (std::uint8_t kind = 0; kind < KindCount; ++kind)
        for (std::uint8_t turn = 0; turn < 4; ++turn) {
            const std::uint8_t width = MakeFigure(kind, turn).FigureWidth();
            const Figure f = MakeFigure(kind, turn, static_cast<std::uint8_t>(GlassCols - width), 10);
            const GameState before = StateWith("", &f);
            Rig rig(before);
            rig.game.MoveRight();
            EXPECT_EQ(rig.State(), before) << "kind " << int{kind} << " turn " << int{turn};
            EXPECT_TRUE(rig.host.calls.empty());
        }
    EXPECT_EQ(GlassCols - MakeFigure(I, 3).FigureWidth(), 6);
    EXPECT_EQ(GlassCols - MakeFigure(O, 3).FigureWidth(), 8);
}

TEST(MoveRight, BlockedIsRefusedAndRestoresTheColumn) {
    const Figure o = MakeFigure(O, 3, 1, 20, 3);  // rows 21-22, columns 2-3
    const GameState before = StateWith(R"(
        ...1......
        ...1......
        ...1......
    )",
                                       &o);
    Rig rig(before);
    rig.game.MoveRight();
    EXPECT_TRUE(rig.host.calls.empty());
    EXPECT_EQ(rig.State().Figure.FigureCol, 1);
    EXPECT_FALSE(rig.State().Figure.InGlass);
    EXPECT_TRUE(GlassIs(rig.State().Glass, Settled(before)));
}

// ---------------------------------------------------------------------------------------
// Turning

TEST(TurnFigure, TurnsAtTheTopLeftCornerAndDraws) {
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
        ..4.......   row 9
        ..4.......
        ..44......   row 11
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........
        ..........   row 23
    )"));
}

TEST(TurnFigure, FourTurnsComeBackToTheStart) {
    const Figure z = MakeFigure(3, 3, 3, 5, 7);
    const GameState before = StateWith("", &z);
    Rig rig(before);
    for (std::uint8_t expected : {2, 1, 0, 3}) {
        rig.game.TurnFigure();
        EXPECT_EQ(rig.State().Figure.Turn, expected);
    }
    EXPECT_EQ(rig.State(), before);
}

TEST(TurnFigure, TurningAnOChangesOnlyTheTurn) {
    const Figure o = MakeFigure(O, 3, 4, 12, 5);
    const GameState before = StateWith("", &o);
    Rig rig(before);
    for (std::uint8_t expected : {2, 1, 0, 3}) {
        rig.game.TurnFigure();
        GameState want = before;
        want.Figure.Turn = expected;
        EXPECT_EQ(rig.State(), want);
    }
}

TEST(TurnFigure, AStandingIAgainstTheRightWallIsPushedToColumnOffset6) {
    for (std::uint8_t standing : {std::uint8_t{2}, std::uint8_t{0}}) {
        const Figure i = MakeFigure(I, standing, 9, 10, 6);
        Rig rig(StateWith("", &i));
        rig.game.TurnFigure();
        const Figure& f = rig.State().Figure;
        EXPECT_EQ(f.Turn, NextTurn(standing));
        EXPECT_EQ(f.FigureWidth(), 4);
        EXPECT_EQ(f.FigureCol, 6);
        EXPECT_EQ(f.FigureRow, 10);
        Glass expected{};
        for (int c = 7; c <= 10; ++c) expected.Cell(11, c) = 6;
        EXPECT_TRUE(GlassIs(rig.State().Glass, expected)) << "lying in columns 7 to 10";
    }
}

TEST(TurnFigure, RefusedByTheFloorLiftsTheFigureOneRow) {
    const Figure i = MakeFigure(I, 3, 0, 21, 6);  // lying I in row 22, columns 1-4
    Rig rig(StateWith("111111111.", &i));
    rig.game.TurnFigure();  // standing would reach row 25
    const Figure& f = rig.State().Figure;
    EXPECT_EQ(f.Turn, 3) << "back in its old orientation";
    EXPECT_EQ(f.FigureRow, 20) << "one row up";
    EXPECT_EQ(f.FigureCol, 0);
    EXPECT_TRUE(f.InGlass);
    EXPECT_EQ(rig.host.calls, (Calls{"GlassChanged"})) << "drawn only by the fallback placement";
    EXPECT_TRUE(GlassIs(rig.State().Glass, R"(
        6666......   row 21
        ..........   row 22
        111111111.   row 23
    )"));
}

TEST(TurnFigure, RefusedByASettledCellLiftsTheFigureOneRow) {
    const Figure t = MakeFigure(T, 3, 2, 18, 5);  // (19, 4), (20, 3-5)
    Rig rig(StateWith(R"(
        ...1......   row 21: under the turned T's foot (21, 4)
        ...1......
        ...1......
    )",
                      &t));
    rig.game.TurnFigure();
    const Figure& f = rig.State().Figure;
    EXPECT_EQ(f.Turn, 3);
    EXPECT_EQ(f.FigureRow, 17);
    EXPECT_EQ(f.FigureCol, 2);
    EXPECT_TRUE(f.InGlass);
    EXPECT_TRUE(GlassIs(rig.State().Glass, R"(
        ...5......   row 18
        ..555.....   row 19
        ..........
        ...1......
        ...1......
        ...1......
    )"));
}

TEST(TurnFigure, ARefusedTurnIsPutBackAtTheColumnThePushMovedItTo) {
    // The standing I in column 10 would lie in columns 7 to 10 of row 11, where (11, 8) is
    // taken: refused, lifted one row, and its standing self placed at the pushed column.
    const Figure i = MakeFigure(I, 2, 9, 10, 6);  // column 10, rows 11-14
    GameState state = StateWith("", &i);
    state.Glass.Cell(11, 8) = 1;
    Rig rig(state);
    rig.game.TurnFigure();
    const Figure& f = rig.State().Figure;
    EXPECT_EQ(f.Turn, 2);
    EXPECT_EQ(f.FigureCol, 6);
    EXPECT_EQ(f.FigureRow, 9);
    EXPECT_TRUE(f.InGlass);
    Glass expected{};
    expected.Cell(11, 8) = 1;
    for (int r = 10; r <= 13; ++r) expected.Cell(r, 7) = 6;
    EXPECT_TRUE(GlassIs(rig.State().Glass, expected)) << "standing in column 7, rows 10 to 13";
}

TEST(TurnFigure, WhenTheFallbackIsRefusedTooTheFigureGoesBackExactlyAsItWas) {
    // The turned T is refused by (13, 3); one row up, the old T is refused by the ledge at
    // (11, 2). It goes back to its old turn, column and row, in the glass.
    const Figure t = MakeFigure(T, 3, 1, 10, 3);  // (11, 3), (12, 2-4)
    const GameState before = StateWith(R"(
        11........   row 11: the ledge
        1.........   row 12
        1.1.......   row 13
        1.1.......
        1.1.......
        1.1.......
        1.1.......
        1.1.......
        1.1.......
        1.1.......
        1.1.......
        1.1.......
        1.1.......   row 23
    )",
                                       &t);
    Rig rig(before);
    rig.game.TurnFigure();
    EXPECT_EQ(rig.State(), before);
    EXPECT_TRUE(rig.State().Figure.InGlass);
    EXPECT_EQ(rig.host.calls, (Calls{"GlassChanged"}));
}

TEST(TurnFigure, RefusedAtRowZeroStaysAtRowZero) {
    const Figure t = MakeFigure(T, 3, 5, 0, 2);  // the entry point
    GameState before = StateWith("", &t);
    before.Glass.Cell(3, 7) = 1;  // under the turned T's foot
    Rig rig(before);
    rig.game.TurnFigure();
    EXPECT_EQ(rig.State(), before);
}

TEST(TurnFigure, AtRowZeroWithBothRefusedTheFigureGoesBackAsItWas) {
    // A standing I in column 10 at row offset 0: lying it would take (1, 8), which is taken;
    // the Fall undo cannot lift it from row 0, and standing at the pushed column 7 it would
    // take (2, 7), also taken. It goes back to column 10.
    const Figure i = MakeFigure(I, 2, 9, 0, 6);
    GameState before = StateWith("", &i);
    before.Glass.Cell(1, 8) = 1;
    before.Glass.Cell(2, 7) = 1;
    Rig rig(before);
    rig.game.TurnFigure();
    EXPECT_EQ(rig.State(), before);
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
    EXPECT_TRUE(rig.host.calls.empty());
    EXPECT_EQ(rig.State().Score, 5);
    EXPECT_EQ(rig.State().Figure.FigureRow, 19);
    EXPECT_FALSE(rig.State().Figure.InGlass) << "rests out of the glass until the tick";
    EXPECT_TRUE(rig.State().FigureInPlay);
    EXPECT_TRUE(GlassIs(rig.State().Glass, Settled(before)));
    rig.game.StepDown();
    EXPECT_EQ(rig.State().Score, 10);

    rig.game.Tick();
    EXPECT_EQ(rig.host.calls, (Calls{"SetTickInterval(609)", "GlassChanged"}));
    EXPECT_FALSE(rig.State().FigureInPlay);
    EXPECT_EQ(rig.State().Score, 30);
    EXPECT_TRUE(GlassIs(rig.State().Glass, before.Glass)) << "put back where it rested";
}

TEST(DropFigure, FallsAllTheWayForFivePointsAndLandsOnTheNextTick) {
    const Figure t = MakeFigure(T, 3, 5, 0, 2);
    Rig rig(StateWith("", &t));
    rig.game.DropFigure();
    EXPECT_EQ(rig.host.Count("GlassChanged"), 21) << "one drawing per row fallen";
    EXPECT_EQ(rig.host.calls.size(), 21u);
    EXPECT_EQ(rig.State().Score, 5);
    EXPECT_EQ(rig.State().Figure.FigureRow, 21);
    EXPECT_FALSE(rig.State().Figure.InGlass);
    EXPECT_TRUE(rig.State().FigureInPlay) << "the drop does not land it";
    EXPECT_EQ(FilledCells(rig.State().Glass), 0);

    rig.host.Clear();
    rig.game.Tick();
    EXPECT_EQ(rig.host.calls, (Calls{"SetTickInterval(609)", "GlassChanged"}));
    EXPECT_FALSE(rig.State().FigureInPlay);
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
        const GameState before = rig.State();
        rig.host.Clear();
        (rig.game.*command.run)();
        EXPECT_EQ(rig.State(), before) << command.name << " " << when;
        EXPECT_TRUE(rig.host.calls.empty()) << command.name << " " << when;
    }
}

TEST(Commands, DoNothingBeforeTheFirstFigure) {
    Rig rig(8);
    ExpectAllCommandsDoNothing(rig, "before the first tick");
}

TEST(Commands, DoNothingBetweenTheLandingTickAndTheNextFigure) {
    const Figure t = MakeFigure(T, 3, 4, 21, 2);
    Rig rig(StateWith("", &t));
    rig.game.Tick();
    ASSERT_FALSE(rig.State().FigureInPlay);
    ExpectAllCommandsDoNothing(rig, "after the landing tick");
}

TEST(Commands, DoNothingAfterAReset) {
    const Figure t = MakeFigure(T, 3, 4, 8, 2);
    Rig rig(StateWith("1111......", &t));
    rig.game.ResetGame();
    ExpectAllCommandsDoNothing(rig, "after a reset");
}

TEST(Commands, WorkWhileAFigureIsInPlay) {
    // The counterpart of the tests above: each command changes something in play.
    for (const Command& command : Commands) {
        const Figure t = MakeFigure(T, 3, 4, 8, 2);
        const GameState before = StateWith("", &t);
        Rig rig(before);
        (rig.game.*command.run)();
        EXPECT_NE(rig.State(), before) << command.name;
    }
}

}  // namespace

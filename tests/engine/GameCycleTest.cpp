// The game cycle. Start-up, the tick and its order, landing and scoring, levels
// and the tick interval, reset, the end of a game, the random draw, and the case where a
// row removal leaves no room to put the figure back.

#include "Game.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using falquin_test::FilledCells;
using falquin_test::GlassIs;
using falquin_test::GlassOf;
using falquin_test::IntervalCall;
using falquin_test::MakeFigure;
using falquin_test::RecordingHost;
using falquin_test::Rig;
using falquin_test::Settled;
using falquin_test::Stamp;
using falquin_test::StateWith;
using Calls = std::vector<std::string>;

// A figure of `kind` (Turn 3) resting on the empty floor at column offset 0, in play:
// the next tick lands it.
GameState RestingOnTheFloor(std::uint8_t kind, std::int32_t score = 0, std::uint8_t level = 1) {
    const Figure probe = MakeFigure(kind, 3);
    const Figure f = MakeFigure(kind, 3, 0, static_cast<std::uint8_t>(GlassRows - probe.FigureHeight()));
    GameState state = StateWith("", &f);
    state.Score = score;
    state.Level = level;
    return state;
}

// ---------------------------------------------------------------------------------------
// Start-up

// Seeded or from the clock, a game starts the same way.
TEST(StartUp, EmptyGlassLevelOneScoreZeroAndTheStartInterval) {
    for (const bool seeded : {true, false}) {
        RecordingHost host;
        const Game game = seeded ? Game(host, 7) : Game(host);
        EXPECT_EQ(host.calls, (Calls{IntervalCall(Game::StartInterval)})) << "seeded " << seeded;
        EXPECT_EQ(Game::StartInterval, 550);
        const GameState& s = game.State();
        EXPECT_EQ(FilledCells(s.Glass), 0);
        EXPECT_EQ(s.Level, 1);
        EXPECT_EQ(s.Score, 0);
        EXPECT_FALSE(s.FigureInPlay);
        EXPECT_EQ(s.Figure, Figure{}) << "the figure record starts all zero";
        // Kinds run from 0 to 6 and colours from 1 to 7. The unseeded game may draw differently on
        // each run, so only the ranges can be checked here.
        EXPECT_LT(s.NextKind, KindCount);
        EXPECT_GE(s.NextColor, 1);
        EXPECT_LE(s.NextColor, 7);
    }
}

// The start-up draws, like every new figure, the shape first and then the colour: the
// first two values of the generator seeded with the seed. Seeds whose two draws differ
// modulo 7 tell the order apart.
TEST(StartUp, DrawsTheShapeFirstThenTheColour) {
    // Counts the seeds whose draws differ. With equal draws a swapped order would pass unnoticed,
    // so at least one seed must differ for the test to mean anything.
    int told = 0;
    for (std::uint32_t seed : {1u, 7u, 42u, 2024u, 65535u, 0xDEADBEEFu}) {
        // The sequence of std::mt19937 is fixed by the standard, so a generator built here from
        // the same seed repeats the game's own draws on every platform.
        std::mt19937 generator(seed);
        const std::uint32_t first = generator() % 7;
        const std::uint32_t second = generator() % 7;
        told += first != second ? 1 : 0;
        falquin_test::NullHost host;
        const Game game(host, seed);
        EXPECT_EQ(game.State().NextKind, first) << "seed " << seed;
        EXPECT_EQ(game.State().NextColor, second + 1) << "seed " << seed;
    }
    EXPECT_GT(told, 0) << "no seed tells the order of the two draws apart";
}

// ---------------------------------------------------------------------------------------
// The tick

TEST(Tick, TheFirstTickBringsTheNextFigureToItsEntryPoint) {
    Rig rig(11);
    const GameState before = rig.State();
    std::vector<GameState> atCall;
    // Copies the whole state at each host call, so that atCall[i] belongs to calls[i] and the
    // order of the steps inside one tick can be checked afterwards.
    rig.host.OnCall = [&](std::string_view) { atCall.push_back(rig.State()); };
    rig.game.Tick();

    EXPECT_EQ(rig.host.calls, (Calls{"EnableTimer(false)", "EnableTimer(true)", "GlassChanged", "GlassChanged"}));
    // Has to be an ASSERT: the lines below index atCall, and a shorter list would be read past its
    // end.
    ASSERT_EQ(atCall.size(), 4u);
    // NewFigure: the timer is stopped before anything changes, and started again once the
    // figure is made and the next one drawn, before the figure is placed.
    EXPECT_EQ(atCall[0], before);
    EXPECT_EQ(atCall[1].Figure.FigureKind, before.NextKind);
    EXPECT_FALSE(atCall[1].Figure.InGlass);
    EXPECT_EQ(FilledCells(atCall[1].Glass), 0);
    EXPECT_EQ(atCall[1].NextKind, rig.State().NextKind);
    EXPECT_TRUE(atCall[2].Figure.InGlass) << "the entry placement draws";

    const GameState& s = rig.State();
    EXPECT_TRUE(s.FigureInPlay);
    EXPECT_EQ(s.Figure.FigureKind, before.NextKind);
    EXPECT_EQ(s.Figure.FigureColor, before.NextColor);
    EXPECT_EQ(s.Figure.FigureCol, 5);
    EXPECT_EQ(s.Figure.FigureRow, 0);
    EXPECT_EQ(s.Figure.Turn, 3);
    EXPECT_TRUE(s.Figure.InGlass);
    EXPECT_EQ(s.Figure.FigureCells, MakeFigure(before.NextKind, 3, 5, 0, before.NextColor).FigureCells);
    Glass expected{};
    Figure f = MakeFigure(before.NextKind, 3, 5, 0, before.NextColor);
    Stamp(expected, f);
    EXPECT_TRUE(GlassIs(s.Glass, expected));
    EXPECT_EQ(s.Level, 1);
    EXPECT_EQ(s.Score, 0);
}

TEST(Tick, NewFigureDrawsTheShapeFirstThenTheColour) {
    // Generator-agnostic: a second game of the same seed is two draws ahead after
    // start-up, like the first one before its first NewFigure.
    Rig rig(2024);
    // Start-up uses up two draws in both games. The tick makes the third and fourth in rig; the
    // two DrawRandom calls below make the same ones in other, and must stay in this order, shape
    // before colour.
    RecordingHost otherHost;
    Game other(otherHost, 2024);
    EXPECT_EQ(other.State().NextKind, rig.State().NextKind);
    rig.game.Tick();
    EXPECT_EQ(rig.State().NextKind, other.DrawRandom(7));
    EXPECT_EQ(rig.State().NextColor, other.DrawRandom(7) + 1);
}

TEST(Tick, AFallingTickMovesTheFigureOneRowAndDrawsIt) {
    const Figure t = MakeFigure(0, 3, 2, 7, 5);
    Rig rig(StateWith(R"(
        1.........
    )",
                      &t));
    Glass afterFirstPlacement{};
    rig.host.OnCall = [&](std::string_view) {
        // Samples just one of the two GlassChanged calls, the one made while the list holds a
        // single entry, to show that the figure is already in its new row by then.
        if (rig.host.calls.size() == 1) afterFirstPlacement = rig.State().Glass;
    };
    rig.game.Tick();
    EXPECT_EQ(rig.host.calls, (Calls{"GlassChanged", "GlassChanged"}));
    EXPECT_EQ(rig.State().Figure.FigureRow, 8);
    EXPECT_EQ(rig.State().Figure.FigureCol, 2);
    EXPECT_TRUE(rig.State().Figure.InGlass);
    EXPECT_TRUE(rig.State().FigureInPlay);
    EXPECT_TRUE(GlassIs(afterFirstPlacement, rig.State().Glass)) << "drawn as soon as it is placed";
    // Row offset 7 became 8, so the T now covers rows 9 and 10, its stem in column 2 + 2 = 4. Its
    // old cell in row 8 is gone and the settled 1 is untouched.
    EXPECT_TRUE(GlassIs(rig.State().Glass, R"(
        row 9:
        ...5......
        ..555.....   row 10
        row 23:
        1.........
    )"));
}

TEST(Tick, AFiguresLifeEntryFallLandingAndTheNextFigure) {
    Rig rig(5);
    rig.game.Tick();
    const Figure first = rig.State().Figure;
    // The figure enters at row 0, so this is also the number of ticks it falls: 21 for a shape 2
    // high, 22 for the lying I.
    const int lowest = GlassRows - first.FigureHeight();
    for (int row = 1; row <= lowest; ++row) {
        rig.game.Tick();
        ASSERT_TRUE(rig.State().FigureInPlay) << "row " << row;
        ASSERT_EQ(rig.State().Figure.FigureRow, row);
        ASSERT_EQ(rig.host.intervals, (std::vector<std::uint16_t>{Game::StartInterval})) << "the start interval until the first landing";
    }
    const std::uint8_t nextKind = rig.State().NextKind;
    // Clear empties the call list but leaves the intervals, so the check of both intervals below
    // still finds the start interval.
    rig.host.Clear();
    rig.game.Tick();  // cannot fall: lands where it stands
    EXPECT_EQ(rig.host.calls, (Calls{IntervalCall(Game::TickInterval(1)), "GlassChanged"}));
    EXPECT_FALSE(rig.State().FigureInPlay);
    EXPECT_EQ(rig.State().Figure.FigureRow, lowest);
    EXPECT_TRUE(rig.State().Figure.InGlass) << "put back by ClearFullRows";
    EXPECT_EQ(rig.State().Score, Game::LandingPoints(first.FigureKind));
    EXPECT_EQ(rig.host.intervals, (std::vector<std::uint16_t>{Game::StartInterval, Game::TickInterval(1)}));

    rig.game.Tick();
    EXPECT_TRUE(rig.State().FigureInPlay);
    EXPECT_EQ(rig.State().Figure.FigureKind, nextKind);
    EXPECT_EQ(rig.State().Figure.FigureRow, 0);
    EXPECT_EQ(FilledCells(Settled(rig.State())), 4) << "the first figure has settled";
}

TEST(Tick, AFullRowGoesOnTheTickAfterTheLandingThatFilledIt) {
    const Figure i = MakeFigure(5, 2, 4, 18, 6);  // standing I in column 5, rows 19-22
    Rig rig(StateWith("1111.11111", &i, /*nextKind=*/6, /*nextColor=*/4));
    rig.game.Tick();  // rows 20-23
    EXPECT_TRUE(rig.State().FigureInPlay);
    rig.game.Tick();  // lands
    EXPECT_FALSE(rig.State().FigureInPlay);
    EXPECT_TRUE(GlassIs(rig.State().Glass, R"(
        ....6.....
        ....6.....
        ....6.....
        1111611111   full, and still there after the landing tick
    )"));
    rig.game.Tick();  // the next figure enters and the row goes
    EXPECT_TRUE(rig.State().FigureInPlay);
    EXPECT_EQ(rig.State().Score, 15) << "no points for the removed row";
    // The I's remaining cells come down from rows 20-22 to 21-23, while the O keeps rows 1 and 2.
    // Were it taken for settled cells, the removal would drag it down a row too.
    EXPECT_TRUE(GlassIs(rig.State().Glass, R"(
        row 1:
        .....44...   row 1: the O that came in
        .....44...   row 2
        row 21:
        ....6.....
        ....6.....
        ....6.....   row 23
    )"));
}

// ---------------------------------------------------------------------------------------
// Points, levels and the interval

struct PointsCase {
    std::uint8_t kind;
    std::int32_t points;
};

void PrintTo(const PointsCase& c, std::ostream* os) { *os << "{kind " << int{c.kind} << ", " << c.points << " points}"; }

class LandingPoints : public ::testing::TestWithParam<PointsCase> {};

TEST_P(LandingPoints, ALandedFigureScoresByItsShape) {
    const PointsCase& c = GetParam();
    EXPECT_EQ(Game::LandingPoints(c.kind), c.points);
    Rig rig(RestingOnTheFloor(c.kind, 100));
    rig.game.Tick();
    EXPECT_FALSE(rig.State().FigureInPlay);
    EXPECT_EQ(rig.State().Score, 100 + c.points);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, LandingPoints,
                         ::testing::Values(PointsCase{0, 10}, PointsCase{1, 30}, PointsCase{2, 30},
                                           PointsCase{3, 25}, PointsCase{4, 25}, PointsCase{5, 15},
                                           PointsCase{6, 20}),
                         [](const ::testing::TestParamInfo<PointsCase>& info) {
                             return std::string(1, "TLJZSIO"[info.param.kind]);
                         });

// 609 ms at level 1, each level 100 ms less, down to 9 ms at level 7.
TEST(TickInterval, EachLevelIsAHundredMillisecondsFaster) {
    // Stops at 7, the highest level in the threshold cases; the formula would give 709 - 800 = -91
    // for level 8.
    for (std::uint8_t level = 1; level <= 7; ++level)
        EXPECT_EQ(Game::TickInterval(level), 709 - 100 * level) << "level " << int{level};
}

struct ThresholdCase {
    std::int32_t scoreBefore;  // a T (10 points) lands on top of this
    // May lie below what scoreBefore calls for, as points from StepDown and DropFigure do not
    // raise the level until a landing.
    std::uint8_t levelBefore;
    std::uint8_t levelAfter;
};

void PrintTo(const ThresholdCase& c, std::ostream* os) {
    *os << "{score " << c.scoreBefore << " + 10, level " << int{c.levelBefore} << " -> " << int{c.levelAfter} << "}";
}

class LevelThresholds : public ::testing::TestWithParam<ThresholdCase> {};

TEST_P(LevelThresholds, TheLandingSetsTheLevelAndItsInterval) {
    const ThresholdCase& c = GetParam();
    Rig rig(RestingOnTheFloor(0, c.scoreBefore, c.levelBefore));
    rig.game.Tick();
    EXPECT_EQ(rig.State().Score, c.scoreBefore + 10);
    EXPECT_EQ(rig.State().Level, c.levelAfter);
    // The interval has to be the first call of the landing tick and come from the new level: 991 +
    // 10 = 1001 gives level 2 and 509 ms.
    EXPECT_EQ(rig.host.calls.front(), "SetTickInterval(" + std::to_string(Game::TickInterval(c.levelAfter)) + ")");
}

// A level is passed only when the score is above its limit, not on it. The limits tested are 1000,
// 2500, 4500, 6000, 9000 and 12000, each with a case ending on it and one ending 1 above.
INSTANTIATE_TEST_SUITE_P(
    Strict, LevelThresholds,
    ::testing::Values(ThresholdCase{0, 1, 1}, ThresholdCase{990, 1, 1},  // 1000 stays level 1
                      ThresholdCase{991, 1, 2},                          // 1001
                      ThresholdCase{2490, 2, 2}, ThresholdCase{2491, 2, 3}, ThresholdCase{4490, 3, 3},
                      ThresholdCase{4491, 3, 4}, ThresholdCase{5990, 4, 4}, ThresholdCase{5991, 4, 5},
                      ThresholdCase{8990, 5, 5}, ThresholdCase{8991, 5, 6}, ThresholdCase{11990, 6, 6},
                      ThresholdCase{11991, 6, 7}, ThresholdCase{1000000, 7, 7},
                      // several thresholds passed at once: the highest of their levels
                      ThresholdCase{4491, 1, 4}, ThresholdCase{8991, 1, 6}, ThresholdCase{20000, 1, 7}),
    [](const ::testing::TestParamInfo<ThresholdCase>& info) {
        // Both levels belong in the name: the score 4501 occurs from level 3 and from level 1, and
        // names must not repeat.
        return "Score" + std::to_string(info.param.scoreBefore + 10) + "_Level" + std::to_string(info.param.levelBefore) +
               "To" + std::to_string(info.param.levelAfter);
    });

TEST(Levels, StepDownAndDropPointsCountAtOnceButTheLevelFollowsAtTheNextLanding) {
    const Figure t = MakeFigure(0, 3, 0, 10);
    GameState state = StateWith("", &t);
    state.Score = 990;
    Rig rig(state);
    // StepDown and DropFigure are worth 5 points apiece here: 990 + 5 + 5 + 5 = 1005, past the
    // limit of 1000. The T's 10 at the landing make 1015, and only then do level and interval
    // change.
    rig.game.StepDown();
    EXPECT_EQ(rig.State().Score, 995);
    rig.game.StepDown();
    EXPECT_EQ(rig.State().Score, 1000);
    rig.game.DropFigure();
    EXPECT_EQ(rig.State().Score, 1005);
    EXPECT_EQ(rig.State().Level, 1) << "no landing yet";
    EXPECT_TRUE(rig.host.intervals == (std::vector<std::uint16_t>{Game::StartInterval}));
    rig.game.Tick();  // the dropped figure lands
    EXPECT_FALSE(rig.State().FigureInPlay);
    EXPECT_EQ(rig.State().Score, 1015);
    EXPECT_EQ(rig.State().Level, 2);
    EXPECT_EQ(rig.host.Interval(), Game::TickInterval(2));
}

// The score goes 4480, 4495, 4500, 4510. At 4495 it is already past 2500 and the level is still 1;
// 4500 alone would give level 3, so it is the T's 10 points that make it 4.
TEST(Levels, StepDownPointsPassingSeveralThresholdsGiveTheHighestAtTheLanding) {
    const Figure t = MakeFigure(0, 3, 0, 0);
    GameState state = StateWith("", &t);
    state.Score = 4480;
    Rig rig(state);
    for (int i = 0; i < 3; ++i) rig.game.StepDown();  // 4495
    EXPECT_EQ(rig.State().Level, 1);
    rig.game.DropFigure();  // 4500
    rig.game.Tick();        // lands: 4510
    EXPECT_EQ(rig.State().Score, 4510);
    EXPECT_EQ(rig.State().Level, 4);
    EXPECT_EQ(rig.host.Interval(), Game::TickInterval(4));
}

TEST(Interval, TheStartIntervalHoldsUntilTheFirstLandingThenFollowsTheLevel) {
    RecordingHost host;
    Game game(host, 99);
    int landings = 0;
    // Without moves a figure needs at most 24 ticks: one to enter, up to 22 to fall and one to
    // land. Three landings fit well into 400, which only keeps a broken game from looping for
    // ever.
    for (int tick = 0; tick < 400 && landings < 3; ++tick) {
        // Taken before the tick, since a landing shows only as FigureInPlay going from true to
        // false across it.
        const bool falling = game.State().FigureInPlay;
        game.Tick();
        if (falling && !game.State().FigureInPlay) {
            ++landings;
            // One interval from start-up plus one per landing, even though the level stays 1:
            // three figures bring at most 90 points.
            EXPECT_EQ(host.intervals.size(), static_cast<std::size_t>(landings + 1));
            EXPECT_EQ(host.Interval(), Game::TickInterval(1));
        } else if (landings == 0) {
            EXPECT_EQ(host.intervals, (std::vector<std::uint16_t>{Game::StartInterval}));
        }
    }
    EXPECT_EQ(landings, 3);
}

// ---------------------------------------------------------------------------------------
// Reset

TEST(Reset, EmptiesTheGlassAndKeepsTheNextFigureAndTheInterval) {
    const Figure l = MakeFigure(1, 2, 3, 9, 7);
    GameState state = StateWith(R"(
        .22.......
        3333.3333.
    )",
                                &l, /*nextKind=*/2, /*nextColor=*/7);
    state.Level = 5;
    state.Score = 7000;
    Rig rig(state);
    rig.game.ResetGame();
    EXPECT_EQ(rig.host.calls, (Calls{"GlassChanged"}));
    // Starts from the state before the reset and changes just what may change. The figure's kind,
    // turn and position and the next figure have to be as they were.
    GameState expected = state;
    expected.Glass = Glass{};
    expected.Level = 1;
    expected.Score = 0;
    expected.FigureInPlay = false;
    expected.Figure.InGlass = false;
    EXPECT_EQ(rig.State(), expected);

    rig.host.Clear();
    const std::size_t intervalsSet = rig.host.intervals.size();
    rig.game.Tick();
    EXPECT_EQ(rig.State().Figure.FigureKind, 2);
    EXPECT_EQ(rig.State().Figure.FigureColor, 7);
    EXPECT_EQ(rig.State().Figure.FigureRow, 0);
    EXPECT_EQ(rig.State().Figure.FigureCol, 5);
    EXPECT_EQ(FilledCells(rig.State().Glass), 4);
    EXPECT_EQ(rig.host.intervals.size(), intervalsSet) << "the new figure keeps the interval";
}

TEST(Reset, AResetAtLevelFiveKeeps209UntilTheNewGamesFirstLanding) {
    // The T's 10 points take the score from 5995 to 6005, past 6000, so the rig reaches level 5
    // and its 209 ms by a real landing.
    Rig rig(RestingOnTheFloor(0, 5995, 4));
    rig.game.Tick();  // lands at 6005: level 5
    ASSERT_EQ(rig.State().Level, 5);
    ASSERT_EQ(rig.host.Interval(), Game::TickInterval(5));
    const auto setSoFar = rig.host.intervals.size();
    rig.game.ResetGame();
    int ticks = 0;
    bool landed = false;
    // Until the first landing of the new game the host must hear no new interval, though the state
    // already says level 1. The limit of 100 ticks ends the loop if no landing comes.
    while (!landed && ticks < 100) {
        const bool falling = rig.State().FigureInPlay;
        rig.game.Tick();
        ++ticks;
        landed = falling && !rig.State().FigureInPlay;
        if (!landed) {
            ASSERT_EQ(rig.host.intervals.size(), setSoFar) << "tick " << ticks;
        }
    }
    ASSERT_TRUE(landed);
    EXPECT_EQ(rig.host.intervals.size(), setSoFar + 1);
    EXPECT_EQ(rig.host.Interval(), Game::TickInterval(1));
}

TEST(Reset, WhileTheLandedFigureWaitsTheNextTickBringsTheNextFigure) {
    // The landed O stays recorded as being in the glass while it waits for the next tick, so the
    // reset has to clear that too; an O put back by the next tick would make eight cells instead
    // of four.
    Rig rig(RestingOnTheFloor(6, 0));
    rig.game.Tick();  // lands
    rig.game.ResetGame();
    EXPECT_EQ(FilledCells(rig.State().Glass), 0);
    rig.game.Tick();
    EXPECT_TRUE(rig.State().FigureInPlay);
    EXPECT_EQ(FilledCells(rig.State().Glass), 4) << "only the new figure: the reset one is gone";
}

// ---------------------------------------------------------------------------------------
// The end of a game

GameState BlockedEntry() {
    // Columns 5 and 10 are open, so no row is full; the O's entry cells (1-2, 6-7) are taken.
    std::string picture;
    // Every template has the second cell of its top row filled, which falls on (1, 7) at the entry
    // point, so no shape could enter here.
    for (int r = 0; r < GlassRows; ++r) picture += "2222.2222.\n";
    GameState state = StateWith(picture, nullptr, /*nextKind=*/6, /*nextColor=*/5);
    state.Level = 4;
    state.Score = 5000;
    return state;
}

TEST(GameOver, TheNoticeComesOverTheFullGlassThenIdleThenTheEmptiedGlassIsDrawn) {
    const GameState before = BlockedEntry();
    Rig rig(before);
    // Goes with the glass tags in the list below, which tell on which side of the emptying each
    // call was made.
    rig.host.Watch(rig.game);
    Glass atNotice{};
    rig.host.OnCall = [&](std::string_view call) {
        if (call == "ShowGameOver") atNotice = rig.State().Glass;
    };
    rig.game.Tick();
    // The glass is emptied only after EnterIdle, and the figure is placed last. Emptying it sooner
    // would have the notice appear over a bare glass.
    EXPECT_EQ(rig.host.calls, (Calls{
                                  "EnableTimer(false) [glass not empty]",
                                  "EnableTimer(true) [glass not empty]",
                                  "ShowGameOver [glass not empty]",
                                  "InvalidateShown [glass not empty]",
                                  "EnterIdle [glass not empty]",
                                  "GlassChanged [glass empty]",
                                  "GlassChanged [glass not empty]",  // the figure put at its entry point
                              }));
    EXPECT_TRUE(GlassIs(atNotice, before.Glass)) << "shown as it stood, without the new figure";
}

// A figure that cannot fall one row after it enters lands in the top row: it scores and
// settles there, and only the next figure, finding no room, ends the game.
TEST(GameOver, AFigureLandingInTheTopRowScoresAndTheNextOneEndsTheGame) {
    std::string picture = "..........\n..........\n";
    // Rows 3 to 23, each 11 characters with its newline, which is why substr(2 * 11) below cuts
    // off exactly the two open rows.
    for (int r = 3; r <= GlassRows; ++r) picture += "2222.2222.\n";
    Rig rig(StateWith(picture, nullptr, /*nextKind=*/6, /*nextColor=*/5));
    rig.game.Tick();  // the O enters over rows 1 and 2
    ASSERT_TRUE(rig.State().FigureInPlay);
    ASSERT_EQ(rig.State().Figure.FigureRow, Game::EntryRow);
    const std::uint8_t next = rig.State().NextKind;

    rig.host.Clear();
    rig.game.Tick();  // row 3 is taken: it lands where it entered
    EXPECT_FALSE(rig.State().FigureInPlay);
    EXPECT_EQ(rig.State().Figure.FigureRow, Game::EntryRow);
    EXPECT_TRUE(rig.State().Figure.InGlass);
    EXPECT_EQ(rig.State().Score, Game::LandingPoints(6));
    EXPECT_EQ(rig.host.Count("ShowGameOver"), 0);
    EXPECT_TRUE(GlassIs(rig.State().Glass, ".....55...\n.....55...\n" + picture.substr(2 * 11)));

    rig.host.Clear();
    // The O's cell at (1, 7) is needed by every shape at its entry point, so the game ends
    // whichever kind was drawn.
    rig.game.Tick();  // the next figure finds the O in its way
    EXPECT_EQ(rig.host.Count("ShowGameOver"), 1);
    EXPECT_EQ(rig.State().Score, 0);
    // The figure that found no room is not thrown away: it opens the new game.
    EXPECT_EQ(rig.State().Figure.FigureKind, next);
}

TEST(GameOver, LeavesJustTheFigureAtItsEntryPointLevelOneScoreZeroAndInPlay) {
    Rig rig(BlockedEntry());
    rig.game.Tick();
    const GameState& s = rig.State();
    EXPECT_EQ(s.Level, 1);
    EXPECT_EQ(s.Score, 0);
    EXPECT_TRUE(s.FigureInPlay);
    EXPECT_TRUE(s.Figure.InGlass);
    EXPECT_EQ(s.Figure.FigureKind, 6);
    EXPECT_EQ(s.Figure.FigureCol, 5);
    EXPECT_EQ(s.Figure.FigureRow, 0);
    EXPECT_EQ(s.Figure.Turn, 3);
    EXPECT_TRUE(GlassIs(s.Glass, R"(
        row 1:
        .....55...
        .....55...
    )"));
    // The level was set through the state, with no landing, so the host has heard only the start
    // interval.
    EXPECT_EQ(rig.host.intervals, (std::vector<std::uint16_t>{Game::StartInterval})) << "the interval is not reset";
}

TEST(GameOver, TheNextTickMovesTheFigureInPlayDown) {
    Rig rig(BlockedEntry());
    rig.game.Tick();
    const std::uint8_t nextKind = rig.State().NextKind;
    rig.host.Clear();
    rig.game.Tick();
    // Two GlassChanged calls and no timer calls mark an ordinary fall; a new figure would bring
    // the EnableTimer pair first.
    EXPECT_EQ(rig.host.calls, (Calls{"GlassChanged", "GlassChanged"}));
    EXPECT_EQ(rig.State().Figure.FigureKind, 6);
    EXPECT_EQ(rig.State().Figure.FigureRow, 1);
    EXPECT_EQ(rig.State().NextKind, nextKind);
}

TEST(GameOver, CommandsStillMoveTheFigureWhileTheWindowIsIdle) {
    Rig rig(BlockedEntry());
    rig.game.Tick();
    rig.game.MoveLeft();
    EXPECT_EQ(rig.State().Figure.FigureCol, 4);
    EXPECT_TRUE(rig.State().Figure.InGlass);
}

// ---------------------------------------------------------------------------------------
// A row removal that leaves no room to put the figure back

// Just after a landing tick: an S has landed at the bottom and completed row 23. On the
// left, an L sits on top of a stack in rows 1 and 2, its arm reaching over column 6. The
// next figure is a T, which enters beside the arm; then row 23 goes, the arm comes down
// one row onto the T's place, and the T cannot be put back.
GameState NoRoomAfterRemoval() {
    GameState state;
    // The T enters on (1, 7) and (2, 6-8), clear of the arm at (1, 4-6). One row lower the arm
    // covers (2, 6), and that single cell is what keeps the T out.
    state.Glass = GlassOf(R"(
        ...222....   row 1: the L's arm over column 6
        ...2......   row 2
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.44..   row 22
        1111144111   row 23: full with the S
    )");
    // Has to agree with the picture, where the S already stands at (22, 7-8) and (23, 6-7).
    // InGlass and FigureInPlay then say what a landing leaves behind: in the glass, but no longer
    // falling.
    state.Figure = MakeFigure(4, 3, 5, 21, 4);  // the S that landed
    state.Figure.InGlass = true;
    state.FigureInPlay = false;
    state.NextKind = 0;
    state.NextColor = 3;
    state.Level = 1;
    state.Score = 500;
    return state;
}

// The first picture with row 23 taken out, an empty row on top and everything else one row down,
// without the T. The tests below compare settled cells against it.
const char* const AfterRemoval = R"(
    ..........   row 1
    ...222....   row 2: the arm, one row down
    ...2......
    11111.....
    11111.....
    11111.....
    11111.....
    11111.....
    11111.....
    11111.....
    11111.....
    11111.....
    11111.....
    11111.....
    11111.....
    11111.....
    11111.....
    11111.....
    11111.....
    11111.....
    11111.....
    11111.....
    11111.44..   row 23
)";

TEST(NoRoom, TheFigureStaysOutOfTheGlassAfterTheRemoval) {
    const GameState before = NoRoomAfterRemoval();
    Rig rig(before);
    rig.game.Tick();
    const GameState& s = rig.State();
    EXPECT_EQ(rig.host.calls,
              (Calls{"EnableTimer(false)", "EnableTimer(true)", "GlassChanged", "GlassChanged"}))
        << "the entry placement draws, and so does the removal, though the figure finds no room";
    EXPECT_TRUE(s.FigureInPlay);
    EXPECT_FALSE(s.Figure.InGlass);
    EXPECT_EQ(s.Figure.FigureKind, 0);
    EXPECT_EQ(s.Figure.FigureRow, 0) << "the Fall undo at row 0 keeps it at 0";
    EXPECT_EQ(s.Figure.FigureCol, 5);
    EXPECT_TRUE(GlassIs(s.Glass, AfterRemoval)) << "settled cells only: none lost, none doubled";
    // Ten fewer is exactly the full row. The T's four cells are not in the count, as it is out of
    // the glass.
    EXPECT_EQ(FilledCells(s.Glass), FilledCells(before.Glass) - 10);
    EXPECT_EQ(s.Score, 500);
}

TEST(NoRoom, TheNextTickTriesToFallOneRowAndTheGameGoesOn) {
    Rig rig(NoRoomAfterRemoval());
    rig.game.Tick();
    rig.game.Tick();  // row 1: (2, 7), (3, 6-8) are free
    // A reference into the game, so it follows the later ticks; the loop and the checks further
    // down read the current state through it.
    const GameState& s = rig.State();
    EXPECT_TRUE(s.FigureInPlay);
    EXPECT_TRUE(s.Figure.InGlass);
    EXPECT_EQ(s.Figure.FigureRow, 1);
    EXPECT_TRUE(GlassIs(Settled(s), AfterRemoval));
    EXPECT_TRUE(GlassIs(s.Glass, R"(
        ..........
        ...2223...   row 2: the arm and the T's top
        ...2.333..   row 3
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.44..
    )"));

    // Play it out: the T falls onto the S and lands; put back, its cells are settled from then on.
    int ticks = 0;
    // From row 1 the T falls 19 rows to row 20 and lands on the tick after, 20 ticks in all; 40 is
    // only a stop.
    while (s.FigureInPlay && ticks < 40) {
        rig.game.Tick();
        ++ticks;
    }
    ASSERT_FALSE(s.FigureInPlay);
    EXPECT_EQ(s.Score, 510);
    EXPECT_TRUE(s.Figure.InGlass) << "the landed T is put back: its cells settle";
    EXPECT_EQ(FilledCells(s.Glass), FilledCells(GlassOf(AfterRemoval)) + 4);
    EXPECT_TRUE(GlassIs(s.Glass, R"(
        ...222....   row 2
        ...2......
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.....
        11111.3...   row 21: the T came to rest on the S
        11111333..
        11111.44..
    )"));
}

TEST(NoRoom, AFigureThatCannotBePutBackWhereItLandedIsNotStamped) {
    // Reached through SetState: the figure is out of the glass, its shape over settled
    // cells, and it cannot fall. It lands (and scores) but stays out; nothing overlaps.
    GameState state;
    state.Glass = GlassOf(R"(
        1.........
        1.........
    )");
    state.Figure = MakeFigure(6, 3, 0, 21, 5);  // O over (22, 1) and (23, 1), not in the glass
    state.FigureInPlay = true;
    state.NextKind = 5;
    state.NextColor = 2;
    Rig rig(state);
    rig.game.Tick();
    // No GlassChanged: nothing in the glass changed, as the O was not in it before and found no
    // room after. The landing still sets the interval.
    EXPECT_EQ(rig.host.calls, (Calls{IntervalCall(Game::TickInterval(1))}));
    EXPECT_FALSE(rig.State().FigureInPlay);
    EXPECT_FALSE(rig.State().Figure.InGlass);
    EXPECT_EQ(rig.State().Score, 20);
    // Stamping the O would have recoloured the settled cells in column 1 and added two in column
    // 2.
    EXPECT_TRUE(GlassIs(rig.State().Glass, state.Glass));
    rig.game.Tick();  // the next figure enters as usual
    EXPECT_TRUE(rig.State().FigureInPlay);
    EXPECT_TRUE(rig.State().Figure.InGlass);
    EXPECT_EQ(rig.State().Figure.FigureKind, 5);
    EXPECT_TRUE(GlassIs(Settled(rig.State()), state.Glass));
}

// ---------------------------------------------------------------------------------------
// The random draw

TEST(DrawRandom, ZeroForNZeroAndForNOne) {
    RecordingHost host;
    Game game(host, 3);
    for (int i = 0; i < 100; ++i) {
        // There is no remainder by zero, so n = 0 needs an answer of its own; for n = 1 the only
        // value below n is 0.
        EXPECT_EQ(game.DrawRandom(0), 0u);
        EXPECT_EQ(game.DrawRandom(1), 0u);
    }
}

TEST(DrawRandom, ShapeAndColourAreDrawnIndependently) {
    RecordingHost host;
    Game game(host, 77);
    std::set<std::pair<int, int>> pairs;
    bool sameShapeOtherColour = false;
    int previousKind = -1;
    int previousColor = -1;
    for (int i = 0; i < 2000; ++i) {
        game.ResetGame();  // keeps the next figure; the tick brings it in
        game.Tick();
        const Figure& f = game.State().Figure;
        pairs.insert({f.FigureKind, f.FigureColor});
        if (f.FigureKind == previousKind && f.FigureColor != previousColor) sameShapeOtherColour = true;
        previousKind = f.FigureKind;
        previousColor = f.FigureColor;
    }
    // Seven shapes times seven colours. 2000 figures give each pair about 40 chances, and the
    // fixed seed makes the result the same on every run.
    EXPECT_EQ(pairs.size(), 49u) << "every shape comes in every colour";
    EXPECT_TRUE(sameShapeOtherColour) << "two figures of one shape in a row may differ in colour";
}

// ---------------------------------------------------------------------------------------
// Same seed, same game

// A fixed script of ticks and commands.
void PlayStep(Game& game, std::uint32_t& lcg) {
    // A linear congruential step that wraps at 32 bits. The choice is taken from the high bits,
    // since the low ones repeat after short periods. From 1 the first value is 1015568748, which
    // gives 60 % 8 = 4 and then 15496 % 4 = 0, so the script opens with DropFigure before any
    // figure has entered.
    lcg = lcg * 1664525u + 1013904223u;
    switch ((lcg >> 24) % 8) {
        case 0: game.MoveLeft(); break;
        case 1: game.MoveRight(); break;
        case 2: game.TurnFigure(); break;
        case 3: game.StepDown(); break;
        case 4: if ((lcg >> 16) % 4 == 0) game.DropFigure(); else game.Tick(); break;
        default: game.Tick(); break;
    }
}

TEST(Seed, TheSameSeedPlaysTheSameGame) {
    RecordingHost hostA;
    RecordingHost hostB;
    Game a(hostA, 31337);
    Game b(hostB, 31337);
    ASSERT_EQ(a.State(), b.State());
    // Each game has its own script state. Sharing one would feed the two games alternate steps,
    // and they would drift apart.
    std::uint32_t lcgA = 1;
    std::uint32_t lcgB = 1;
    int gameOvers = 0;
    for (int step = 0; step < 20000; ++step) {
        PlayStep(a, lcgA);
        PlayStep(b, lcgB);
        ASSERT_EQ(a.State(), b.State()) << "step " << step;
    }
    // Equal states alone do not show that the hosts were called alike, so the calls and their
    // order are compared as well.
    EXPECT_EQ(hostA.calls, hostB.calls);
    for (const auto& call : hostA.calls)
        if (call == "ShowGameOver") ++gameOvers;
    EXPECT_GT(gameOvers, 0) << "the script plays through at least one game over";
}

TEST(Seed, DifferentSeedsBringDifferentFigures) {
    falquin_test::NullHost host;
    Game a(host, 1);
    Game b(host, 2);
    std::vector<int> kindsA;
    std::vector<int> kindsB;
    for (int i = 0; i < 30; ++i) {
        // The reset empties the glass, so each tick brings in the next figure and one round stands
        // for one figure. Thirty kinds are compared, as two seeds may well agree on the first few.
        a.ResetGame();
        a.Tick();
        b.ResetGame();
        b.Tick();
        kindsA.push_back(a.State().Figure.FigureKind);
        kindsB.push_back(b.State().Figure.FigureKind);
    }
    EXPECT_NE(kindsA, kindsB);
}

}  // namespace

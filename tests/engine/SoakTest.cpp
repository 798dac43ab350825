// A long seeded soak: thousands of games of random commands and ticks, each step checked
// against the engine's invariants and against a model of the settled cells.

#include "Game.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <random>
#include <sstream>
#include <string>

#ifndef FALQUIN_SOAK_GAMES_PER_SEED
#define FALQUIN_SOAK_GAMES_PER_SEED 1500
#endif

namespace {

using falquin_test::EngineProblem;
using falquin_test::FilledCells;
using falquin_test::ForEachFigureCell;
using falquin_test::LevelFor;
using falquin_test::RemoveFullRows;
using falquin_test::Settled;
using falquin_test::SideBySide;

// Counts what the engine asks of the window; allocates nothing.
class CountingHost final : public GameHost {
public:
    long glassChanged = 0;
    long gameOvers = 0;
    long invalidated = 0;
    long idles = 0;
    long timerSwitches = 0;
    long intervalsSet = 0;
    std::uint16_t interval = 0;

    void GlassChanged() override { ++glassChanged; }
    void InvalidateShown() override { ++invalidated; }
    void ShowGameOver() override { ++gameOvers; }
    void EnterIdle() override { ++idles; }
    void EnableTimer(bool) override { ++timerSwitches; }
    void SetTickInterval(std::uint16_t ms) override {
        ++intervalsSet;
        interval = ms;
    }
};

enum class Op { Tick, MoveLeft, MoveRight, Turn, StepDown, Drop, Reset };

const char* OpName(Op op) {
    switch (op) {
        case Op::Tick: return "Tick";
        case Op::MoveLeft: return "MoveLeft";
        case Op::MoveRight: return "MoveRight";
        case Op::Turn: return "TurnFigure";
        case Op::StepDown: return "StepDown";
        case Op::Drop: return "DropFigure";
        case Op::Reset: return "ResetGame";
    }
    return "?";
}

struct Stats {
    long steps = 0;
    long games = 0;
    long landings = 0;
    long rowsRemoved = 0;
    long multiRowRemovals = 0;
    long gameOvers = 0;
    long resets = 0;
    long noRoom = 0;           // a tick left the figure in play out of the glass
    long turnsLifted = 0;      // refused turn: old orientation one row up
    long turnsRestored = 0;    // refused turn put back exactly where it was
    long refusedMoves = 0;
    long refusedSteps = 0;
};

struct HostCounts {
    long glassChanged;
    long gameOvers;
    long intervalsSet;
    long timerSwitches;
    long idles;
};

HostCounts CountsOf(const CountingHost& h) {
    return {h.glassChanged, h.gameOvers, h.intervalsSet, h.timerSwitches, h.idles};
}

// Checks one step. Returns nullptr when all is well, or what went wrong.
const char* CheckStep(Op op, const GameState& before, const GameState& after, const HostCounts& hb,
                      const CountingHost& host, Stats& stats) {
    static std::string problem;
    // Every cell, count and offset in range, the figure whole and where it claims to be.
    problem = EngineProblem(after);
    if (!problem.empty()) return problem.c_str();

    const Figure& f = after.Figure;
    const Figure& b = before.Figure;
    const bool gameOver = host.gameOvers != hb.gameOvers;
    const long intervalsSet = host.intervalsSet - hb.intervalsSet;
    const long drawn = host.glassChanged - hb.glassChanged;

    // The settled cells the step must leave.
    Glass expected{};
    int removed = 0;
    switch (op) {
        case Op::Reset: break;  // empty
        case Op::Tick:
            if (!before.FigureInPlay) {
                // A new figure comes: the landed one, in the glass or not, is settled now.
                expected = before.Glass;
                if (gameOver) {
                    expected = Glass{};
                } else {
                    removed = RemoveFullRows(expected);
                }
            } else {
                expected = Settled(before);
                removed = RemoveFullRows(expected);
            }
            break;
        default: expected = Settled(before); break;
    }
    stats.rowsRemoved += removed;
    if (removed > 1) ++stats.multiRowRemovals;

    // The figure is in the glass exactly when InGlass says, never over a settled cell.
    if (f.InGlass) {
        Glass stamped = expected;
        bool over = false;
        ForEachFigureCell(f, [&](int r, int c, CellColor color) {
            CellColor& cell = stamped.Cell(r, c);
            over = over || cell != EmptyCell;
            cell = color;
        });
        if (over) return "the figure is over a settled cell";
        if (stamped != after.Glass) return "the glass is not the settled cells plus the figure";
    } else if (after.Glass != expected) {
        return "the glass is not the settled cells (figure out of the glass)";
    }

    // What each step may do.
    if (op != Op::Tick && op != Op::Reset) {
        if (!before.FigureInPlay) {
            if (!(after == before)) return "a command changed the game with no figure in play";
            if (drawn != 0) return "a command drew with no figure in play";
            return nullptr;
        }
        if (after.Level != before.Level) return "a command changed the level";
        if (intervalsSet != 0 || host.timerSwitches != hb.timerSwitches) return "a command worked the timer";
        if (!after.FigureInPlay) return "a command landed the figure";
        if (after.NextKind != before.NextKind || after.NextColor != before.NextColor) return "a command drew";
        if (f.FigureKind != b.FigureKind || f.FigureColor != b.FigureColor) return "a command changed the figure";
        // Taken out of the glass by a refusal, the figure still fits where it stands.
        if (b.InGlass && !f.InGlass) {
            bool fits = true;
            ForEachFigureCell(f, [&](int r, int c, CellColor) { fits = fits && expected.Cell(r, c) == EmptyCell; });
            if (!fits) return "a refused command left the figure over a settled cell";
        }
        const bool scoring = op == Op::StepDown || op == Op::Drop;
        if (after.Score != before.Score + (scoring ? 5 : 0)) return "wrong points for a command";
        // Each successful placement draws once; a refusal draws nothing.
        const bool wallNoOp = (op == Op::MoveLeft && b.FigureCol == 0) ||
                              (op == Op::MoveRight && b.FigureCol + b.FigureWidth() >= GlassCols);
        if (op != Op::Drop && drawn != (!wallNoOp && f.InGlass ? 1 : 0))
            return "drawn without being placed, or placed without drawing";
        switch (op) {
            case Op::MoveLeft:
            case Op::MoveRight: {
                const int step = op == Op::MoveLeft ? -1 : 1;
                if (f.FigureRow != b.FigureRow || f.Turn != b.Turn) return "a move changed the row or turn";
                if (f.FigureCol != b.FigureCol && f.FigureCol != b.FigureCol + step) return "a move went wrong";
                const bool atWall = op == Op::MoveLeft ? b.FigureCol == 0 : b.FigureCol + b.FigureWidth() >= GlassCols;
                if (atWall && !(after == before)) return "a move at the wall changed something";
                if (!atWall && f.FigureCol == b.FigureCol) {
                    ++stats.refusedMoves;
                    if (f.InGlass) return "a refused move left the figure in the glass";
                }
                break;
            }
            case Op::StepDown:
                if (f.FigureCol != b.FigureCol || f.Turn != b.Turn) return "a step down moved sideways";
                if (f.FigureRow != b.FigureRow && f.FigureRow != b.FigureRow + 1) return "a step down went wrong";
                if (f.FigureRow == b.FigureRow) {
                    ++stats.refusedSteps;
                    if (f.InGlass) return "a refused step left the figure in the glass";
                }
                break;
            case Op::Drop:
                if (f.FigureCol != b.FigureCol || f.Turn != b.Turn) return "a drop moved sideways";
                if (f.FigureRow < b.FigureRow) return "a drop went up";
                if (f.InGlass) return "a drop left the figure in the glass";
                if (drawn != f.FigureRow - b.FigureRow) return "a drop drew other than once a row";
                break;
            case Op::Turn:
                if (f.Turn != b.Turn && f.Turn != NextTurn(b.Turn)) return "a turn went to a wrong state";
                if (f.Turn == NextTurn(b.Turn)) {
                    if (f.FigureRow != b.FigureRow) return "a turn moved the row";
                    if (f.FigureCol > b.FigureCol) return "a turn moved right";
                    if (!f.InGlass) return "a turn that was taken is not in the glass";
                } else {
                    if (f.FigureRow == b.FigureRow && f.FigureCol == b.FigureCol) {
                        ++stats.turnsRestored;
                        if (b.InGlass && !f.InGlass) return "a restored turn left the figure out of the glass";
                    } else {
                        ++stats.turnsLifted;
                        if (f.FigureRow != (b.FigureRow > 0 ? b.FigureRow - 1 : 0)) return "a refused turn not lifted one row";
                        if (f.FigureCol > b.FigureCol) return "a refused turn moved right";
                        if (!f.InGlass) return "a lifted turn is not in the glass";
                    }
                }
                break;
            default: break;
        }
        return nullptr;
    }

    if (op == Op::Reset) {
        if (after.FigureInPlay || f.InGlass) return "a reset left a figure in play";
        if (after.Level != 1 || after.Score != 0) return "a reset kept the level or score";
        if (after.NextKind != before.NextKind || after.NextColor != before.NextColor) return "a reset drew";
        if (intervalsSet != 0) return "a reset set the interval";
        ++stats.resets;
        ++stats.games;
        return nullptr;
    }

    // A tick.
    if (before.FigureInPlay) {
        if (f.FigureCol != b.FigureCol || f.Turn != b.Turn || f.FigureKind != b.FigureKind)
            return "a tick moved the figure sideways or turned it";
        if (gameOver) return "a game over while a figure was falling";
        if (after.FigureInPlay) {
            if (f.FigureRow != b.FigureRow + 1) return "a falling tick did not move one row";
            if (!f.InGlass) return "a falling tick left the figure out of the glass";
            if (after.Score != before.Score || intervalsSet != 0) return "a falling tick scored";
            if (drawn != 2) return "a falling tick did not draw twice";
        } else {
            ++stats.landings;
            if (f.FigureRow != b.FigureRow) return "the landed figure moved";
            if (after.Score != before.Score + Game::LandingPoints(b.FigureKind)) return "wrong landing points";
            if (after.Level != LevelFor(after.Score)) return "the landing did not apply the thresholds";
            if (intervalsSet != 1 || host.interval != Game::TickInterval(after.Level))
                return "the landing did not set the interval of its level";
            if (drawn != (f.InGlass ? 1 : 0)) return "the landing tick drew wrongly";
        }
        return nullptr;
    }

    // A tick that brings a new figure.
    if (!after.FigureInPlay) return "no figure in play after a new-figure tick";
    if (f.FigureKind != before.NextKind || f.FigureColor != before.NextColor) return "not the next figure";
    if (f.Turn != 3 || f.FigureCol != 5 || f.FigureRow != 0) return "not at the entry point";
    if (host.timerSwitches - hb.timerSwitches != 2) return "the timer was not stopped and started";
    if (intervalsSet != 0) return "a new figure set the interval";
    if (gameOver) {
        ++stats.gameOvers;
        ++stats.games;
        if (after.Level != 1 || after.Score != 0) return "a game over kept the level or score";
        if (host.idles - hb.idles != 1) return "a game over did not go idle";
        if (!f.InGlass) return "after a game over the figure is not at its entry point in the glass";
        if (drawn != 2) return "a game over did not draw the emptied glass and the figure";
    } else {
        if (after.Level != before.Level || after.Score != before.Score) return "a new figure scored";
        if (!f.InGlass) ++stats.noRoom;
        // The entry draws, then the clear: by putting the figure back, or, when a removal
        // left it no room, by showing the removal.
        if (drawn != 2) return "a new-figure tick drew wrongly";
    }
    return nullptr;
}

// Cells are neither lost nor made between a landing and the next figure's entry: the
// settled cells then are those at the landing, plus the landed figure's four, less ten
// for each row that the two together fill. Built from the state before the landing, so
// an engine that drops or doubles the landed figure cannot agree with it by accident.
struct Conservation {
    bool pending = false;
    int expected = 0;

    // After every step; returns what went wrong, or nullptr.
    const char* Check(const GameState& before, const GameState& after, bool gameOver, bool reset) {
        if (reset || gameOver) {
            pending = false;
            return nullptr;
        }
        if (before.FigureInPlay && !after.FigureInPlay) {
            Glass together = Settled(before);
            int overlaps = 0;
            ForEachFigureCell(after.Figure, [&](int r, int c, CellColor color) {
                CellColor& cell = together.Cell(r, c);
                if (cell != EmptyCell) ++overlaps;
                cell = color;
            });
            if (overlaps != 0) return "the figure landed over settled cells";
            const int cells = FilledCells(together);
            expected = cells - 10 * RemoveFullRows(together);
            pending = true;
            return nullptr;
        }
        if (pending && !before.FigureInPlay && after.FigureInPlay) {
            pending = false;
            if (FilledCells(Settled(after)) != expected)
                return "the settled cells at the entry are not those of the landing, plus four, less "
                       "ten for each full row";
        }
        return nullptr;
    }
};

// A glass of random rubble to start a game on, waiting for its first figure: stacks of any
// height, some rows full, some reaching the top. Starting half the games on one brings up
// what an empty glass rarely does: several rows removed at once, an entry refused at once,
// and a row removal that leaves no room to put the new figure back.
GameState Rubble(const GameState& from, std::mt19937& rng) {
    GameState state = from;
    state.Glass = Glass{};
    state.Figure.InGlass = false;
    state.FigureInPlay = false;
    state.Level = 1;
    state.Score = 0;
    // A quarter of them reach row 1, 2 or 3, where the top two rows are sparse.
    const int top = rng() % 4 == 0 ? 1 + static_cast<int>(rng() % 3) : 4 + static_cast<int>(rng() % 20);
    for (int r = top; r <= GlassRows; ++r) {
        const unsigned density = r <= 2 ? 25 : 60;
        int holes = 0;
        for (int c = 1; c <= GlassCols; ++c) {
            const bool filled = rng() % 100 < density;
            state.Glass.Cell(r, c) = filled ? static_cast<CellColor>(1 + rng() % 7) : EmptyCell;
            holes += filled ? 0 : 1;
        }
        if (holes == 0) state.Glass.Cell(r, 1 + static_cast<int>(rng() % GlassCols)) = EmptyCell;
    }
    // None, one, one or two full rows below row 2.
    constexpr std::array<int, 4> fullRows{0, 1, 1, 2};
    const int firstFull = top > 3 ? top : 3;
    for (int k = fullRows[rng() % fullRows.size()]; k > 0; --k) {
        const int r = firstFull + static_cast<int>(rng() % (GlassRows - firstFull + 1));
        for (int c = 1; c <= GlassCols; ++c) state.Glass.Cell(r, c) = static_cast<CellColor>(1 + rng() % 7);
    }
    return state;
}

// Plays one seed: a game of the engine driven by a player who picks a column and a turn for
// every figure and mostly heads for them, with random commands and ticks mixed in.
void Soak(std::uint32_t seed, long gamesWanted, Stats& stats) {
    CountingHost host;
    Game game(host, seed);
    std::mt19937 player(seed * 2654435761u + 17u);
    if (player() % 2 == 0) game.SetState(Rubble(game.State(), player));
    int targetCol = 3;
    std::uint8_t targetTurn = 3;
    long games = 0;
    Conservation conservation;
    const long stepCap = gamesWanted * 5000;
    for (long step = 0; games < gamesWanted && step < stepCap; ++step) {
        const GameState before = game.State();
        const HostCounts hb = CountsOf(host);
        const std::uint32_t roll = player() % 1000;
        Op op;
        if (roll < 1) {
            op = Op::Reset;
        } else if (roll < 400) {
            op = Op::Tick;
        } else if (roll < 700) {
            // Head for the chosen place.
            const Figure& f = before.Figure;
            if (f.Turn != targetTurn) op = Op::Turn;
            else if (f.FigureCol > targetCol) op = Op::MoveLeft;
            else if (f.FigureCol < targetCol && f.FigureCol + f.FigureWidth() < GlassCols) op = Op::MoveRight;
            else op = (player() % 3 == 0) ? Op::Drop : Op::StepDown;
        } else {
            constexpr std::array<Op, 6> any{Op::MoveLeft, Op::MoveRight, Op::Turn, Op::StepDown, Op::Drop, Op::Tick};
            op = any[player() % any.size()];
        }
        switch (op) {
            case Op::Tick: game.Tick(); break;
            case Op::MoveLeft: game.MoveLeft(); break;
            case Op::MoveRight: game.MoveRight(); break;
            case Op::Turn: game.TurnFigure(); break;
            case Op::StepDown: game.StepDown(); break;
            case Op::Drop: game.DropFigure(); break;
            case Op::Reset: game.ResetGame(); break;
        }
        const GameState& after = game.State();
        ++stats.steps;
        const long gamesBefore = stats.games;
        const char* failure = CheckStep(op, before, after, hb, host, stats);
        if (failure == nullptr)
            failure = conservation.Check(before, after, host.gameOvers != hb.gameOvers, op == Op::Reset);
        if (failure != nullptr) {
            std::ostringstream what;
            PrintTo(before, &what);
            what << "\nafter: ";
            PrintTo(after, &what);
            ADD_FAILURE() << "seed " << seed << ", step " << step << ", " << OpName(op) << ": " << failure
                          << "\n" << SideBySide(before.Glass, after.Glass) << "(left: before, right: after)\nbefore: "
                          << what.str();
            return;
        }
        if (stats.games != gamesBefore) {
            ++games;
            conservation.pending = false;
            if (player() % 2 == 0) game.SetState(Rubble(game.State(), player));
        }
        if (op == Op::Tick && !before.FigureInPlay) {
            targetCol = static_cast<int>(player() % (GlassCols - 1));
            targetTurn = static_cast<std::uint8_t>(player() % 4);
        }
    }
    EXPECT_GE(games, gamesWanted) << "seed " << seed << " ran into its step cap";
}

TEST(Soak, ThousandsOfSeededGamesKeepEveryInvariant) {
    constexpr std::array<std::uint32_t, 8> seeds{1, 2, 3, 42, 1000, 65535, 123456789, 0xDEADBEEF};
    const long perSeed = FALQUIN_SOAK_GAMES_PER_SEED;
    Stats stats;
    const auto start = std::chrono::steady_clock::now();
    for (std::uint32_t seed : seeds) {
        Soak(seed, perSeed, stats);
        if (HasFailure()) break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "[ soak     ] " << stats.games << " games (" << stats.gameOvers << " game overs, " << stats.resets
              << " resets), " << stats.steps << " steps, " << stats.landings << " landings, " << stats.rowsRemoved
              << " rows removed (" << stats.multiRowRemovals << " removals of several rows), " << stats.noRoom
              << " figures left out by a removal, " << stats.turnsLifted << " refused turns lifted, "
              << stats.turnsRestored << " refused turns restored, " << stats.refusedMoves << " refused moves, "
              << stats.refusedSteps << " refused steps; " << seconds << " s\n";
    RecordProperty("soak_seconds", std::to_string(seconds));
    RecordProperty("soak_games", std::to_string(stats.games));
    if (HasFailure()) return;
    EXPECT_GE(stats.games, static_cast<long>(seeds.size()) * perSeed);
    // The soak reaches the interesting cases, not just the easy ones.
    EXPECT_GT(stats.gameOvers, 0);
    EXPECT_GT(stats.resets, 0);
    EXPECT_GT(stats.rowsRemoved, 0);
    EXPECT_GT(stats.multiRowRemovals, 0);
    EXPECT_GT(stats.noRoom, 0);
    EXPECT_GT(stats.turnsLifted, 0);
    EXPECT_GT(stats.turnsRestored, 0);
    EXPECT_GT(stats.refusedMoves, 0);
    EXPECT_GT(stats.refusedSteps, 0);
}

// The checker is not vacuous: it catches the faults it is there for.
TEST(SoakChecker, CatchesALostOrDoubledSettledCellAndAFigureOverASettledCell) {
    CountingHost host;
    Game game(host, 4);
    game.Tick();
    game.Tick();
    const GameState before = game.State();
    const HostCounts hb = CountsOf(host);
    game.Tick();
    GameState after = game.State();
    Stats stats;
    ASSERT_EQ(CheckStep(Op::Tick, before, after, hb, host, stats), nullptr);

    GameState lost = after;
    lost.Glass = Glass{};  // the figure's cells gone, InGlass still claimed
    EXPECT_NE(CheckStep(Op::Tick, before, lost, hb, host, stats), nullptr);

    GameState doubled = after;
    doubled.Glass.Cell(23, 1) = 3;  // a settled cell from nowhere
    EXPECT_NE(CheckStep(Op::Tick, before, doubled, hb, host, stats), nullptr);

    GameState outOfGlass = after;
    outOfGlass.Figure.InGlass = false;  // its cells are in the glass all the same
    EXPECT_NE(CheckStep(Op::Tick, before, outOfGlass, hb, host, stats), nullptr);

    GameState bad = after;
    bad.Glass.Cell(10, 10) = 8;
    EXPECT_NE(CheckStep(Op::Tick, before, bad, hb, host, stats), nullptr);
}

TEST(SoakChecker, CatchesALandedFigureLostBeforeTheNextEntry) {
    CountingHost host;
    Game game(host, 4);
    game.Tick();
    game.DropFigure();
    const GameState falling = game.State();
    game.Tick();  // lands
    const GameState landed = game.State();
    game.Tick();  // the next figure enters
    const GameState entered = game.State();
    ASSERT_TRUE(falling.FigureInPlay && !landed.FigureInPlay && entered.FigureInPlay);

    Conservation kept;
    ASSERT_EQ(kept.Check(falling, landed, false, false), nullptr);
    EXPECT_EQ(kept.Check(landed, entered, false, false), nullptr);

    GameState lost = entered;
    ForEachFigureCell(landed.Figure, [&](int r, int c, CellColor) { lost.Glass.Cell(r, c) = EmptyCell; });
    Conservation dropped;
    ASSERT_EQ(dropped.Check(falling, landed, false, false), nullptr);
    EXPECT_NE(dropped.Check(landed, lost, false, false), nullptr);
}

}  // namespace

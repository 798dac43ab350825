// Engine benchmarks. Every benchmark plays a seeded game against a null host, from a
// state prepared by PreparedStates.cpp. A step that changes the state for good (a tick
// that brings a figure, a drop, a row removal) is timed together with the copy of the
// plain GameState that puts its start back; BM_RestoreState times that copy alone.
// Steps that only move the figure put the start back once every few steps, before the
// figure reaches a wall or the floor, so the copy is shared by those steps.

#include "Game.h"
#include "Glass.h"
#include "NullHost.h"
#include "PreparedStates.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <optional>

namespace {

// Where the figure must be after `stride` steps from the start, for the benchmark to
// time what it says it times: a step that was refused on the way would time a no-op.
struct Expected {
    std::uint8_t col;
    std::uint8_t row;
};

bool PrepareOrSkip(benchmark::State& state, const std::optional<GameState>& start) {
    if (!start) state.SkipWithError("the prepared state could not be reached");
    return start.has_value();
}

// Runs `step` once per iteration, putting `start` back after every `stride` steps.
template <typename Step>
void RunFromStart(benchmark::State& state, const std::optional<GameState>& start, int stride,
                  Expected end, Step step) {
    if (!PrepareOrSkip(state, start)) return;
    NullHost host;
    Game game(host, BenchSeed);

    game.SetState(*start);
    for (int i = 0; i < stride; ++i) step(game);
    const Figure& figure = game.State().Figure;
    if (!figure.InGlass || figure.FigureCol != end.col || figure.FigureRow != end.row) {
        state.SkipWithError("the figure did not get where the benchmark expects");
        return;
    }

    game.SetState(*start);
    int steps = 0;
    for (auto _ : state) {
        step(game);
        if (++steps == stride) {
            game.SetState(*start);
            steps = 0;
        }
    }
}

// Puts `start` back before every step.
template <typename Step>
void RunEachFromStart(benchmark::State& state, const std::optional<GameState>& start,
                      Step step) {
    if (!PrepareOrSkip(state, start)) return;
    NullHost host;
    Game game(host, BenchSeed);
    for (auto _ : state) {
        game.SetState(*start);
        step(game);
    }
}

constexpr std::uint8_t MiddleRow = 10;
constexpr std::uint8_t TopFallRow = 4;
constexpr int FallStride = 12;  // a T falls from row offset 4 to 16, far from the floor
constexpr int MoveStride = 7;   // a T crosses the glass from offset 0 to 7 or back
constexpr std::uint8_t RightmostCol = GlassCols - 3;

// The floor: the least work a tick can do, a look at all 230 cells for full rows, as
// plain code over the bytes of the glass the falling tick uses.
void BM_FullRowScanFloor(benchmark::State& state) {
    const auto start = FigureInPlayAt(Game::EntryCol, MiddleRow);
    if (!PrepareOrSkip(state, start)) return;
    std::array<std::uint8_t, GlassCellCount> cells = start->Glass.Cells;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cells);
        int fullRows = 0;
        for (int r = 0; r < GlassRows; ++r) {
            int filled = 0;
            for (int c = 0; c < GlassCols; ++c) filled += cells[r * GlassCols + c] != 0;
            fullRows += filled == GlassCols;
        }
        benchmark::DoNotOptimize(fullRows);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullRowScanFloor);

void BM_RestoreState(benchmark::State& state) {
    const auto start = FigureInPlayAt(Game::EntryCol, MiddleRow);
    if (!PrepareOrSkip(state, start)) return;
    NullHost host;
    Game game(host, BenchSeed);
    for (auto _ : state) {
        game.SetState(*start);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RestoreState);

void BM_TickFalling(benchmark::State& state) {
    RunFromStart(state, FigureInPlayAt(Game::EntryCol, TopFallRow), FallStride,
                 {Game::EntryCol, TopFallRow + FallStride}, [](Game& game) { game.Tick(); });
}
BENCHMARK(BM_TickFalling);

void BM_TickNewFigure(benchmark::State& state) {
    RunEachFromStart(state, WaitingForNewFigure(), [](Game& game) { game.Tick(); });
}
BENCHMARK(BM_TickNewFigure);

// The tick that brings a figure into a glass with four full rows, and removes them.
void BM_TickNewFigureClearsFourRows(benchmark::State& state) {
    RunEachFromStart(state, FourFullRowsWaiting(), [](Game& game) { game.Tick(); });
}
BENCHMARK(BM_TickNewFigureClearsFourRows);

void BM_ClearFullRowsFourRows(benchmark::State& state) {
    const auto start = FourFullRowsUnderNewFigure();
    if (!PrepareOrSkip(state, start)) return;
    GameState work = *start;
    if (!ClearFullRows(work.Glass, work.Figure) || work.Glass.Cell(GlassRows, 1) != EmptyCell) {
        state.SkipWithError("the four rows were not removed");
        return;
    }
    for (auto _ : state) {
        work = *start;
        benchmark::DoNotOptimize(ClearFullRows(work.Glass, work.Figure));
    }
}
BENCHMARK(BM_ClearFullRowsFourRows);

void BM_MoveLeft(benchmark::State& state) {
    RunFromStart(state, FigureInPlayAt(RightmostCol, MiddleRow), MoveStride, {0, MiddleRow},
                 [](Game& game) { game.MoveLeft(); });
}
BENCHMARK(BM_MoveLeft);

void BM_MoveRight(benchmark::State& state) {
    RunFromStart(state, FigureInPlayAt(0, MiddleRow), MoveStride, {RightmostCol, MiddleRow},
                 [](Game& game) { game.MoveRight(); });
}
BENCHMARK(BM_MoveRight);

// Four turns bring a T in open glass back to where it started, so turning is steady.
void BM_TurnFigure(benchmark::State& state) {
    constexpr std::uint8_t col = 4;
    RunFromStart(state, FigureInPlayAt(col, MiddleRow), 4, {col, MiddleRow},
                 [](Game& game) { game.TurnFigure(); });
}
BENCHMARK(BM_TurnFigure);

void BM_StepDown(benchmark::State& state) {
    RunFromStart(state, FigureInPlayAt(Game::EntryCol, TopFallRow), FallStride,
                 {Game::EntryCol, TopFallRow + FallStride}, [](Game& game) { game.StepDown(); });
}
BENCHMARK(BM_StepDown);

// A drop from the entry point to the floor of an empty glass: 21 rows.
void BM_DropFigure(benchmark::State& state) {
    RunEachFromStart(state, FigureInPlayAt(Game::EntryCol, Game::EntryRow),
                     [](Game& game) { game.DropFigure(); });
}
BENCHMARK(BM_DropFigure);

}  // namespace

#pragma once

#include "Figure.h"
#include "GameHost.h"
#include "Glass.h"

#include <array>
#include <cstdint>
#include <random>

// Everything a game is, as a plain value: a test fixture or a "before" snapshot is a copy.
struct GameState {
    ::Glass Glass{};
    ::Figure Figure{};
    std::uint8_t NextKind{};   // 0 to 6, the shape shown in the preview
    std::uint8_t NextColor{};  // 1 to 7
    std::uint8_t Level{1};     // 1 to 7
    std::int32_t Score{};      // 0 or more; stops at the largest value it can hold
    bool FigureInPlay{};       // a figure is falling; false from its landing tick to the next tick

    bool operator==(const GameState&) const = default;
};

// The engine: owns the game and advances it one step per Tick(). It reads the clock once,
// to seed its generator, and allocates nothing.
class Game {
public:
    static constexpr std::uint8_t EntryCol = 5;
    static constexpr std::uint8_t EntryRow = 0;
    static constexpr std::uint8_t EntryTurn = 3;
    static constexpr std::uint16_t StartInterval = 550;

    // The level a score gives. Tested in order, each hit overriding the earlier ones; a
    // score must exceed the bound (strictly greater), so exactly 1000 points is still
    // level 1.
    struct LevelThreshold {
        std::int32_t Above;
        std::uint8_t Level;
    };
    static constexpr std::array<LevelThreshold, 6> LevelThresholds{{
        {1000, 2}, {2500, 3}, {4500, 4}, {6000, 5}, {9000, 6}, {12000, 7},
    }};

    // Start-up: empty glass, level 1, score 0, the first next figure drawn, and
    // SetTickInterval(StartInterval). Without a seed the generator is seeded from the clock.
    explicit Game(GameHost& host);
    Game(GameHost& host, std::uint32_t seed);

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One timer step: a new figure enters (or the game ends), or the figure falls or lands;
    // then full rows are removed.
    void Tick();

    // Empties the glass, level 1, score 0; the next figure and the tick interval stay.
    void ResetGame();

    // The player's commands. Each does nothing unless a figure is in play.
    void MoveLeft();
    void MoveRight();
    void TurnFigure();
    void StepDown();
    void DropFigure();

    // Milliseconds between ticks at `level` (1 to 7): 609, 509, ..., 9.
    static std::uint16_t TickInterval(std::uint8_t level);

    // Points for a landed figure of `kind`.
    static std::int32_t LandingPoints(std::uint8_t kind);

    // The generator's next value modulo n; 0 for n = 0.
    std::uint32_t DrawRandom(std::uint32_t n);

    const GameState& State() const { return state_; }

    // Puts the game into any state at all: for tests and benchmarks, which set the glass,
    // the figure and the next figure directly. The caller keeps Figure.InGlass truthful.
    void SetState(const GameState& state) { state_ = state; }

private:
    void NewFigure();
    bool Place(PlaceMode mode);
    void ClearRows();
    void Land();
    void EndGame();
    void AddPoints(std::int32_t points);
    void ApplyLevelThresholds();

    GameHost& host_;
    GameState state_{};
    std::mt19937 random_;
};

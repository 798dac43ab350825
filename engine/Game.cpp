#include "Game.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>

namespace {

constexpr std::array<std::int32_t, KindCount> PointsByKind{10, 30, 30, 25, 25, 15, 20};

// Milliseconds between ticks, by level 1 to 7.
constexpr std::array<std::uint16_t, 7> IntervalByLevel{609, 509, 409, 309, 209, 109, 9};

constexpr std::int32_t StepPoints = 5;

std::uint32_t ClockSeed() {
    return static_cast<std::uint32_t>(
        std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

Game::Game(GameHost& host) : Game(host, ClockSeed()) {}

Game::Game(GameHost& host, std::uint32_t seed) : host_(host), random_(seed) {
    state_.NextKind = static_cast<std::uint8_t>(DrawRandom(KindCount));
    state_.NextColor = static_cast<std::uint8_t>(DrawRandom(ColorCount) + 1);
    host_.SetTickInterval(StartInterval);
}

std::uint16_t Game::TickInterval(std::uint8_t level) {
    const int index = std::clamp<int>(level, 1, IntervalByLevel.size()) - 1;
    return IntervalByLevel[index];
}

std::int32_t Game::LandingPoints(std::uint8_t kind) {
    return kind < PointsByKind.size() ? PointsByKind[kind] : 0;
}

std::uint32_t Game::DrawRandom(std::uint32_t n) {
    return n == 0 ? 0 : static_cast<std::uint32_t>(random_() % n);
}

bool Game::Place(PlaceMode mode) {
    const bool placed = PlaceFigure(state_.Glass, state_.Figure, mode);
    if (placed) host_.GlassChanged();
    return placed;
}

// Removed rows are drawn even when the figure finds no room to go back: the screen
// must not go on showing rows that are gone.
void Game::ClearRows() {
    int removedRows = 0;
    const bool placed = ClearFullRows(state_.Glass, state_.Figure, &removedRows);
    if (placed || removedRows > 0) host_.GlassChanged();
}

void Game::NewFigure() {
    host_.EnableTimer(false);
    Figure& figure = state_.Figure;
    figure.FigureKind = state_.NextKind;
    figure.FigureColor = state_.NextColor;
    figure.FigureCol = EntryCol;
    figure.FigureRow = EntryRow;
    figure.Turn = EntryTurn;
    figure.FigureCells = ShapeTable[figure.FigureKind];
    figure.ColorFigure();
    // The cells of the figure before it have settled: they are the glass's now.
    figure.InGlass = false;
    state_.NextKind = static_cast<std::uint8_t>(DrawRandom(KindCount));
    state_.NextColor = static_cast<std::uint8_t>(DrawRandom(ColorCount) + 1);
    host_.EnableTimer(true);
}

// A game long enough to reach the top of the score's range keeps it there rather than
// wrapping round to a negative score.
void Game::AddPoints(std::int32_t points) {
    constexpr std::int32_t Top = std::numeric_limits<std::int32_t>::max();
    state_.Score = state_.Score > Top - points ? Top : state_.Score + points;
}

void Game::ApplyLevelThresholds() {
    for (const LevelThreshold& threshold : LevelThresholds)
        if (state_.Score > threshold.Above) state_.Level = threshold.Level;
}

// The figure could not fall: it scores where it stands, and the next ClearRows() puts it
// back, after which its cells are settled.
void Game::Land() {
    AddPoints(LandingPoints(state_.Figure.FigureKind));
    ApplyLevelThresholds();
    host_.SetTickInterval(TickInterval(state_.Level));
    state_.FigureInPlay = false;
}

// The notice comes first, over the full glass; then the window goes idle and the glass
// is emptied and drawn whole. The figure that could not enter stays in play.
void Game::EndGame() {
    host_.ShowGameOver();
    host_.InvalidateShown();
    host_.EnterIdle();
    state_.Level = 1;
    state_.Score = 0;
    state_.Glass.Clear();
    host_.GlassChanged();
}

void Game::Tick() {
    if (state_.FigureInPlay) {
        EraseFigure(state_.Glass, state_.Figure);
        ++state_.Figure.FigureRow;
        if (!Place(PlaceMode::Fall)) Land();
    } else {
        NewFigure();
        if (!Place(PlaceMode::Fall)) EndGame();
        state_.FigureInPlay = true;
    }
    ClearRows();
}

void Game::ResetGame() {
    state_.FigureInPlay = false;
    state_.Level = 1;
    state_.Score = 0;
    state_.Glass.Clear();
    state_.Figure.InGlass = false;
    host_.GlassChanged();
}

void Game::MoveLeft() {
    if (!state_.FigureInPlay || state_.Figure.FigureCol == 0) return;
    EraseFigure(state_.Glass, state_.Figure);
    --state_.Figure.FigureCol;
    Place(PlaceMode::Left);
}

void Game::MoveRight() {
    Figure& figure = state_.Figure;
    if (!state_.FigureInPlay || figure.FigureWidth() + figure.FigureCol >= GlassCols) return;
    EraseFigure(state_.Glass, figure);
    ++figure.FigureCol;
    Place(PlaceMode::Right);
}

// A refused turn lifts the figure one row and puts the old orientation there, at the
// column the right-wall push may have moved it to. If even that is refused, the figure
// goes back exactly as and where it was.
void Game::TurnFigure() {
    if (!state_.FigureInPlay) return;
    Figure& figure = state_.Figure;
    const Figure before = figure;
    EraseFigure(state_.Glass, figure);
    figure.Turn = NextTurn(figure.Turn);
    figure.BuildFigure();
    if (Place(PlaceMode::Fall)) return;
    figure.Turn = before.Turn;
    figure.BuildFigure();
    if (Place(PlaceMode::Fall)) return;
    figure.FigureCol = before.FigureCol;
    figure.FigureRow = before.FigureRow;
    // It fits where it was taken out of the glass. A figure that was already out of it
    // may not; then it stays out, where it was, until its next step.
    if (!Place(PlaceMode::Fall)) figure.FigureRow = before.FigureRow;
}

void Game::StepDown() {
    if (!state_.FigureInPlay) return;
    EraseFigure(state_.Glass, state_.Figure);
    ++state_.Figure.FigureRow;
    Place(PlaceMode::Fall);
    AddPoints(StepPoints);
}

void Game::DropFigure() {
    if (!state_.FigureInPlay) return;
    do {
        EraseFigure(state_.Glass, state_.Figure);
        ++state_.Figure.FigureRow;
    } while (Place(PlaceMode::Fall));
    AddPoints(StepPoints);
}

#include "PreparedStates.h"

#include "GlassText.h"
#include "NullHost.h"

namespace {

constexpr const char* FourFullRows = R"(
    .....2....
    ..3.22....
    ..33.2..44
    7777777777
    1234567123
    6666666666
    5555555555
)";

// A seeded game whose next figure is made a T.
void ChooseNextKind(Game& game, std::uint8_t kind) {
    GameState state = game.State();
    state.NextKind = kind;
    game.SetState(state);
}

std::optional<GameState> FourFullRowsGlass(bool figureEntered) {
    NullHost host;
    Game game(host, BenchSeed);
    GameState state = game.State();
    if (!GlassFromText(FourFullRows, state.Glass)) return std::nullopt;
    game.SetState(state);
    ChooseNextKind(game, BenchKind);
    if (!figureEntered) return game.State();
    // Entering the figure by a tick would remove the rows; stamp it at its entry point.
    state = game.State();
    Figure& figure = state.Figure;
    figure.FigureKind = BenchKind;
    figure.FigureColor = 4;
    figure.Turn = Game::EntryTurn;
    figure.FigureCol = Game::EntryCol;
    figure.FigureRow = Game::EntryRow;
    figure.BuildFigure();
    if (!PlaceFigure(state.Glass, figure, PlaceMode::Fall)) return std::nullopt;
    state.FigureInPlay = true;
    return state;
}

}  // namespace

std::optional<GameState> FigureInPlayAt(std::uint8_t col, std::uint8_t row) {
    NullHost host;
    Game game(host, BenchSeed);
    ChooseNextKind(game, BenchKind);
    game.Tick();  // the T enters at its entry point
    // Bounded walks: a refused step leaves the figure short, and the check below says so.
    for (int steps = 0; steps < GlassRows && game.State().Figure.FigureRow < row; ++steps)
        game.Tick();
    for (int steps = 0; steps < GlassCols && game.State().Figure.FigureCol > col; ++steps)
        game.MoveLeft();
    for (int steps = 0; steps < GlassCols && game.State().Figure.FigureCol < col; ++steps)
        game.MoveRight();
    const GameState& state = game.State();
    const bool there = state.FigureInPlay && state.Figure.InGlass &&
                       state.Figure.FigureKind == BenchKind && state.Figure.FigureCol == col &&
                       state.Figure.FigureRow == row;
    return there ? std::optional{state} : std::nullopt;
}

std::optional<GameState> WaitingForNewFigure() {
    NullHost host;
    Game game(host, BenchSeed);
    ChooseNextKind(game, BenchKind);
    game.Tick();
    game.DropFigure();
    game.Tick();  // the landing tick
    const GameState& state = game.State();
    return state.FigureInPlay ? std::nullopt : std::optional{state};
}

std::optional<GameState> FourFullRowsUnderNewFigure() { return FourFullRowsGlass(true); }

std::optional<GameState> FourFullRowsWaiting() { return FourFullRowsGlass(false); }

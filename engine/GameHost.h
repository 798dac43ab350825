#pragma once

#include <cstdint>

// What the engine asks of the window. The engine is the callee: the window calls Tick()
// and the commands, and the engine answers only through these six operations, always on
// the window's thread and from inside one of those calls, or from its constructor (the
// start interval). None of them may call back into the engine: the engine is in the
// middle of a step when it makes them.
class GameHost {
public:
    // After every successful placement of the figure; after a removal of full rows, even
    // when the figure then finds no room to go back; at the end of ResetGame() and of the
    // game-over reset. Relies on: the glass cells that differ from the last drawing, and
    // the next-figure preview, are drawn before the call returns.
    virtual void GlassChanged() = 0;

    // In the game-over reset, before the glass is emptied. Relies on: the next
    // GlassChanged() draws every cell. It must draw nothing itself.
    virtual void InvalidateShown() = 0;

    // When a new figure cannot enter the glass, before the game ends. Relies on: the
    // window shows the game-over notice; the engine ends the game as soon as the call
    // returns. A window whose notice blocks returns when the player has closed it; its
    // nested event loop keeps delivering ticks, which the window must drop rather than
    // re-enter Tick(). One whose notice does not block returns at once, and the game
    // ends behind the open notice.
    virtual void ShowGameOver() = 0;

    // Right after InvalidateShown() at the end of a game. Relies on: the tick timer is
    // stopped and the buttons show the idle state.
    virtual void EnterIdle() = 0;

    // At the start (false) and the end (true) of making every new figure. Relies on:
    // starting the timer again begins a full new period.
    virtual void EnableTimer(bool on) = 0;

    // From the constructor (Game::StartInterval) and after every landing. Relies on: the
    // timer fires every `ms` milliseconds from then on, whether it is running now or
    // starts later.
    virtual void SetTickInterval(std::uint16_t ms) = 0;

protected:
    ~GameHost() = default;
};

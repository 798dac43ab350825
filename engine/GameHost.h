#pragma once

#include <cstdint>

// What the engine asks of the window. The engine is the callee: the window calls Tick()
// and the commands, and the engine answers only through these six operations, always on
// the window's thread and from inside one of those calls. None of them may call back
// into the engine: the engine is in the middle of a step when it makes them.
class GameHost {
public:
    // After every successful placement of the figure, at the end of ResetGame() and of
    // the game-over reset. Relies on: the glass cells that differ from the last drawing,
    // and the next-figure preview, are drawn before the call returns.
    virtual void GlassChanged() = 0;

    // In the game-over reset, before the glass is emptied. Relies on: the next
    // GlassChanged() draws every cell. It must draw nothing itself.
    virtual void InvalidateShown() = 0;

    // When a new figure cannot enter the glass. Relies on: a modal notice has been shown
    // and closed by the player when the call returns. The notice runs a nested event loop,
    // so ticks keep arriving: the window must drop them rather than re-enter Tick().
    virtual void ShowGameOver() = 0;

    // Right after InvalidateShown() at the end of a game. Relies on: the tick timer is
    // stopped and the buttons show the idle state.
    virtual void EnterIdle() = 0;

    // At the start (false) and the end (true) of making every new figure. Relies on:
    // starting the timer again begins a full new period.
    virtual void EnableTimer(bool on) = 0;

    // At start-up (550) and after every landing. Relies on: the timer fires every `ms`
    // milliseconds from then on, whether it is running now or starts later.
    virtual void SetTickInterval(std::uint16_t ms) = 0;

protected:
    ~GameHost() = default;
};

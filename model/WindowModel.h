#pragma once

#include "CellPainter.h"
#include "Controls.h"
#include "Game.h"
#include "Layout.h"
#include "WindowFrontEnd.h"

#include <array>
#include <cstdint>
#include <optional>

// Whether `key`, a KeyCode value, is one of the keys the game acts on; a front end lets
// its browser or window system have every other key.
bool IsGameKey(std::uint16_t key);

// The window's rules, free of any toolkit: it owns the Game and is its host, and turns
// keys, clicks, ticks and paints from its front end into engine calls and front-end
// operations. It draws through a CellPainter that the front end owns and has placed.
// Allocates nothing after its constructor.
class WindowModel final : private GameHost {
public:
    // Start-up: the engine starts (SetTimerInterval(Game::StartInterval)), the idle state
    // is shown and the read-outs show "1" and "0". The front end's timer must be stopped, and every
    // front-end operation ready to be called, before this runs. Without a seed the game's
    // generator is seeded from the clock.
    WindowModel(WindowFrontEnd& frontEnd, CellPainter& painter,
                std::optional<std::uint32_t> seed = std::nullopt);

    WindowModel(const WindowModel&) = delete;
    WindowModel& operator=(const WindowModel&) = delete;

    const GameState& State() const { return game_.State(); }
    bool ModalOpen() const { return closeOpen_ || helpOpen_ || noticeOpen_; }

    // A key went down; `key` is a KeyCode value, any other does nothing. Modifiers make
    // no difference. Acts only while a figure is in play, in any state.
    void FormKeyDown(std::uint16_t key);

    // One tick of the timer: the read-outs take the level and score as they stand, then
    // the engine ticks.
    void Timer1Timer();

    // A paint the window system asks for: the preview and every glass cell.
    void FormPaint();

    // A click of `button`: its row's command. The front end passes on clicks of enabled
    // buttons only, as a disabled button ignores them; the four small ones do nothing
    // without a figure in play, and Pause clicked again goes on; Close asks first.
    void Click(Button button);

    // The answers of the modal windows (see WindowFrontEnd). Each is ignored when its
    // window is not open.
    void CloseAnswered(bool yes);
    void HelpClosed();
    void GameOverClosed();

private:
    struct Commands;  // what each button does

    void ApplyState(WindowState state);
    void SetTimer(bool on);
    void ShowReadout(Readout readout, std::int32_t value);
    void RefreshReadouts();
    void ShowPainted();

    void GlassChanged() override;
    void InvalidateShown() override;
    void ShowGameOver() override;
    void EnterIdle() override;
    void EnableTimer(bool on) override;
    void SetTickInterval(std::uint16_t ms) override;

    WindowFrontEnd& frontEnd_;
    CellPainter& painter_;
    WindowState state_{WindowState::Idle};
    bool timerRunning_{};
    std::uint16_t interval_{};
    EnumTable<Readout, std::int32_t> shownReadouts_{};
    bool TickBusy{};
    // The commands call out to the front end, which may run its event loop; a key that
    // arrives then is dropped rather than run inside the command before it.
    bool KeyBusy{};
    bool closeOpen_{};
    bool helpOpen_{};
    bool timerBeforeHelp_{};
    bool noticeOpen_{};
    bool heldBack_{};  // something was not shown while the notice was up
    Game game_;  // last: its constructor calls back into the members above
};

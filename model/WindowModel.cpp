#include "WindowModel.h"

#include <charconv>
#include <string_view>

namespace {

struct KeyCommand {
    KeyCode key;
    void (Game::*command)();
};

constexpr auto KeyCommands = std::to_array<KeyCommand>({
    {KeyCode::Space, &Game::DropFigure},
    {KeyCode::Left, &Game::MoveLeft},
    {KeyCode::Up, &Game::TurnFigure},
    {KeyCode::Right, &Game::MoveRight},
    {KeyCode::Down, &Game::StepDown},
});
constexpr bool OneCommandForEachGameKey() {
    if (KeyCommands.size() != GameKeys.size()) return false;
    for (std::size_t i = 0; i < KeyCommands.size(); ++i)
        if (KeyCommands[i].key != GameKeys[i].Code) return false;
    return true;
}
static_assert(OneCommandForEachGameKey(), "one command for each game key, in their order");

}  // namespace

bool IsGameKey(std::uint16_t key) {
    for (const KeyCommand& binding : KeyCommands)
        if (static_cast<std::uint16_t>(binding.key) == key) return true;
    return false;
}

WindowModel::WindowModel(WindowFrontEnd& frontEnd, CellPainter& painter,
                         std::optional<std::uint32_t> seed)
    : frontEnd_(frontEnd),
      painter_(painter),
      game_(seed ? Game(*this, *seed) : Game(*this)) {
    frontEnd_.ShowEnabled(ControlsOf(WindowState::Idle).Enabled);
    // Written unconditionally here: shownReadouts_ starts at 0, so RefreshReadouts would take a
    // score of 0 as already shown.
    ShowReadout(Readout::Level, State().Level);
    ShowReadout(Readout::Score, State().Score);
}

void WindowModel::FormKeyDown(std::uint16_t key) {
    if (KeyBusy || ModalOpen()) return;
    KeyBusy = true;
    if (State().FigureInPlay) {
        for (const KeyCommand& binding : KeyCommands)
            if (static_cast<std::uint16_t>(binding.key) == key) (game_.*binding.command)();
    }
    KeyBusy = false;
}

// Ticks that come while the game-over notice is up are dropped: the one that opened it
// is still running, or (for a notice that does not block) the game has ended behind it.
void WindowModel::Timer1Timer() {
    if (TickBusy || noticeOpen_) return;
    TickBusy = true;
    RefreshReadouts();
    game_.Tick();
    TickBusy = false;
}

void WindowModel::FormPaint() { painter_.Paint(State(), Repaint::Full); }

// Pause clicked while paused goes on; Reset starts a new game at once, the timer
// restarted for it; Help stops the timer while it is open and gives it back after.
struct WindowModel::Commands {
    static constexpr auto Bodies = TableOf<ButtonCommand, void (*)(WindowModel&)>({
        /*MoveLeft*/ [](WindowModel& model) { model.game_.MoveLeft(); },
        /*Rotate*/ [](WindowModel& model) { model.game_.TurnFigure(); },
        /*MoveRight*/ [](WindowModel& model) { model.game_.MoveRight(); },
        /*StepDown*/ [](WindowModel& model) { model.game_.StepDown(); },
        /*Start*/ [](WindowModel& model) { model.ApplyState(WindowState::Running); },
        /*PauseOrGoOn*/ [](WindowModel& model) {
            model.ApplyState(model.timerRunning_ ? WindowState::Paused : WindowState::Running);
        },
        /*Reset*/ [](WindowModel& model) {
            model.SetTimer(false);
            model.game_.ResetGame();
            model.SetTimer(true);
        },
        /*AskClose*/ [](WindowModel& model) {
            model.closeOpen_ = true;
            model.frontEnd_.AskClose();
        },
        /*ShowHelp*/ [](WindowModel& model) {
            model.timerBeforeHelp_ = model.timerRunning_;
            model.SetTimer(false);
            model.helpOpen_ = true;
            model.frontEnd_.ShowHelp();
        },
    });
};

void WindowModel::Click(Button button) {
    if (ModalOpen() || button == Button::Count) return;
    Commands::Bodies[IndexOf(RowOf(button).Does)](*this);
}

void WindowModel::CloseAnswered(bool yes) {
    if (!closeOpen_) return;
    closeOpen_ = false;
    if (yes) frontEnd_.EndProgram();
}

void WindowModel::HelpClosed() {
    if (!helpOpen_) return;
    helpOpen_ = false;
    SetTimer(timerBeforeHelp_);
}

// What was held back behind the notice is shown now: the buttons, and the glass and
// preview whole, since several drawings may have gone by.
void WindowModel::GameOverClosed() {
    if (!noticeOpen_) return;
    noticeOpen_ = false;
    // Nothing is held back when a blocking front end closes the notice from inside
    // ShowGameOverNotice: the game then ends with noticeOpen_ already false and shows its changes
    // directly.
    if (!heldBack_) return;
    heldBack_ = false;
    frontEnd_.ShowEnabled(ControlsOf(state_).Enabled);
    frontEnd_.ShowDrawn(CellPainter::GlassArea(), painter_.PreviewArea());
}

// The timer goes first: a disabled Pause must not find it still running.
void WindowModel::ApplyState(WindowState state) {
    state_ = state;
    const StateControls controls = ControlsOf(state);
    SetTimer(controls.TimerRunning);
    if (noticeOpen_)
        heldBack_ = true;
    else
        frontEnd_.ShowEnabled(controls.Enabled);
}

void WindowModel::SetTimer(bool on) {
    if (on == timerRunning_) return;
    timerRunning_ = on;
    frontEnd_.SetTimerRunning(on);
}

void WindowModel::ShowReadout(Readout readout, std::int32_t value) {
    shownReadouts_[IndexOf(readout)] = value;
    std::array<char, 12> text{};  // a sign and ten digits
    // to_chars writes no terminator, so the view's length comes from the returned end; the longest
    // value, -2147483648, takes 11 of the 12 characters.
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    frontEnd_.SetReadout(readout, std::string_view(text.data(), static_cast<std::size_t>(end - text.data())));
}

// Each read-out is written only when its number has changed.
void WindowModel::RefreshReadouts() {
    if (shownReadouts_[IndexOf(Readout::Level)] != State().Level) ShowReadout(Readout::Level, State().Level);
    if (shownReadouts_[IndexOf(Readout::Score)] != State().Score) ShowReadout(Readout::Score, State().Score);
}

void WindowModel::ShowPainted() {
    if (noticeOpen_) {
        heldBack_ = true;
        return;
    }
    const PixelRect preview = painter_.PreviewChanged() ? painter_.PreviewArea() : PixelRect{};
    frontEnd_.ShowDrawn(painter_.DrawnGlassArea(), preview);
}

void WindowModel::GlassChanged() {
    // Painted even while the notice is up, so the buffer is current when GameOverClosed shows it
    // whole without painting again.
    painter_.Paint(State(), Repaint::ChangedCells);
    ShowPainted();
}

void WindowModel::InvalidateShown() { painter_.InvalidateShown(); }

void WindowModel::ShowGameOver() {
    noticeOpen_ = true;
    frontEnd_.ShowGameOverNotice();
}

void WindowModel::EnterIdle() { ApplyState(WindowState::Idle); }

void WindowModel::EnableTimer(bool on) { SetTimer(on); }

void WindowModel::SetTickInterval(std::uint16_t ms) {
    // SetTimerInterval begins a new full period, so passing on an unchanged interval would put off
    // the next tick.
    if (ms == interval_) return;
    interval_ = ms;
    frontEnd_.SetTimerInterval(ms);
}

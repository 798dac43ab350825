#pragma once

#include "CellPainter.h"
#include "Layout.h"
#include "RecordingFrontEnd.h"
#include "WindowModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace falquin_test {

inline constexpr std::uint32_t AnySeed = 20240601u;

// A window model over a recording front end and a placed painter.
struct ModelWindow {
    RecordingFrontEnd frontEnd;
    CellPainter painter;
    std::optional<WindowModel> model;

    explicit ModelWindow(bool blocking = true, std::uint32_t seed = AnySeed) {
        frontEnd.blocking = blocking;
        const WindowLayout& layout = MainWindowLayout;
        painter.Place(layout.ClientWidth, layout.ClientHeight, layout.PreviewTopLeft);
        model.emplace(frontEnd, painter, seed);
        frontEnd.model = &*model;
    }

    WindowModel& operator*() { return *model; }
    WindowModel* operator->() { return &*model; }

    // The calls recorded since the last Take().
    std::vector<std::string> Take() { return std::exchange(frontEnd.calls, {}); }

    // Start, and the first tick, which brings the first figure in.
    void StartWithFigure() {
        model->Click(Button::Start);
        model->Timer1Timer();
        Take();
    }

    // Ticks and drops until a tick opens the game-over notice; the recorded calls are
    // then those of that tick. False if no game over came within a bound far above what
    // a game takes.
    bool PlayIntoGameOver() {
        for (int step = 0; step < 10000; ++step) {
            Take();
            model->Timer1Timer();
            for (const std::string& call : frontEnd.calls)
                if (call == "notice") return true;
            model->FormKeyDown(static_cast<std::uint16_t>(KeyCode::Space));
        }
        return false;
    }

    // The state whose row of the state table the front end shows: its timer and its
    // enabled buttons; Count when it shows none of them.
    WindowState ShownState() const {
        for (WindowState state : ValuesOf<WindowState>())
            if (ControlsOf(state).TimerRunning == frontEnd.timerRunning && ControlsOf(state).Enabled == frontEnd.enabled)
                return state;
        return WindowState::Count;
    }

    int FilledCells() const {
        int filled = 0;
        for (CellColor cell : model->State().Glass.Cells) filled += cell != EmptyCell;
        return filled;
    }
};

inline std::uint16_t Key(KeyCode code) { return static_cast<std::uint16_t>(code); }

// What the front end is shown in each state, as the state table has it.
inline std::string ButtonsOf(WindowState state) { return "enabled " + EnabledText(ControlsOf(state).Enabled); }
inline const std::string IdleButtons = ButtonsOf(WindowState::Idle);
inline const std::string RunningButtons = ButtonsOf(WindowState::Running);
inline const std::string PausedButtons = ButtonsOf(WindowState::Paused);

}  // namespace falquin_test

#pragma once

// A front end for the window model's tests: it writes down every operation the model asks
// for, in order, as text, and plays a blocking or a non-blocking toolkit for the modal
// windows.

#include "Controls.h"
#include "Layout.h"
#include "WindowFrontEnd.h"
#include "WindowModel.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace falquin_test {

// The enabled buttons as nine digits, SpeedButton1 first: "000010011" is idle.
inline std::string EnabledText(const ButtonsEnabled& enabled) {
    std::string text;
    for (bool on : enabled) text += on ? '1' : '0';
    return text;
}

inline std::string AreaText(PixelRect area) {
    if (area.IsEmpty()) return "-";
    return std::to_string(area.Left) + "," + std::to_string(area.Top) + " " +
           std::to_string(area.Width) + "x" + std::to_string(area.Height);
}

inline std::string IntervalText(std::uint16_t ms) { return "interval " + std::to_string(ms); }

// Calls read "enabled 000010011", "timer on", "timer off", "interval 550",
// "Label4 5", "close?", "notice", "help", "end", "drawn <glass> <preview>".
// A blocking front end answers a modal window inside the operation that opens it, after
// running the matching Inside... hook (the nested loop); a non-blocking one returns at
// once and the test answers later.
class RecordingFrontEnd final : public WindowFrontEnd {
public:
    std::vector<std::string> calls;
    WindowModel* model{};  // set once the model is made
    bool blocking{true};
    bool closeAnswer{false};
    std::function<void()> InsideNotice;
    std::function<void()> InsideHelp;
    std::function<void()> InsideClose;
    std::function<void()> OnDrawn;
    bool timerRunning{};
    std::uint16_t interval{};
    ButtonsEnabled enabled{};  // as last shown
    bool ended{};

    void ShowEnabled(const ButtonsEnabled& shown) override {
        enabled = shown;
        calls.push_back("enabled " + EnabledText(shown));
    }
    void SetTimerRunning(bool on) override {
        timerRunning = on;
        calls.push_back(on ? "timer on" : "timer off");
    }
    void SetTimerInterval(std::uint16_t ms) override {
        interval = ms;
        calls.push_back(IntervalText(ms));
    }
    void SetReadout(Readout readout, std::string_view text) override {
        calls.push_back(std::string(NameOf(readout)) + " " + std::string(text));
    }
    void AskClose() override {
        calls.push_back("close?");
        if (!blocking) return;
        if (InsideClose) InsideClose();
        model->CloseAnswered(closeAnswer);
    }
    void ShowGameOverNotice() override {
        calls.push_back("notice");
        if (!blocking) return;
        if (InsideNotice) InsideNotice();
        model->GameOverClosed();
    }
    void ShowHelp() override {
        calls.push_back("help");
        if (!blocking) return;
        if (InsideHelp) InsideHelp();
        model->HelpClosed();
    }
    void EndProgram() override {
        ended = true;
        calls.push_back("end");
    }
    void ShowDrawn(PixelRect glassCells, PixelRect preview) override {
        calls.push_back("drawn " + AreaText(glassCells) + " " + AreaText(preview));
        if (OnDrawn) OnDrawn();
    }
};

}  // namespace falquin_test

#pragma once

#include "WindowFrontEnd.h"
#include "WindowModel.h"

#include <cstdint>
#include <string_view>

// A front end that shows nothing and has no timer. Given the model, it answers the
// modal windows at once, as a blocking toolkit does (the close question with No).
// For driving the window model alone, in benchmarks and build-time tools.
class NullFrontEnd final : public WindowFrontEnd {
public:
    WindowModel* model{};

    void ShowEnabled(const ButtonsEnabled&) override {}
    void SetTimerRunning(bool) override {}
    void SetTimerInterval(std::uint16_t) override {}
    void SetReadout(Readout, std::string_view) override {}
    void AskClose() override {
        if (model) model->CloseAnswered(false);
    }
    void ShowGameOverNotice() override {
        if (model) model->GameOverClosed();
    }
    void ShowHelp() override {
        if (model) model->HelpClosed();
    }
    void EndProgram() override {}
    void ShowDrawn(PixelRect, PixelRect) override {}
};

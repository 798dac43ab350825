#pragma once

#include "CellPainter.h"
#include "WindowFrontEnd.h"

// The page as the window model's front end: each operation is passed on to the page's
// script (web/page/glue.js), which works the DOM, the timer and the dialogs. None of them
// blocks: the dialogs report their closing later, through the module's exported calls.
class WebFrontEnd final : public WindowFrontEnd {
public:
    explicit WebFrontEnd(const CellPainter& painter) : painter_(painter) {}

    void ShowEnabled(const ButtonsEnabled& enabled) override;
    void SetTimerRunning(bool on) override;
    void SetTimerInterval(std::uint16_t ms) override;
    void SetReadout(Readout readout, std::string_view text) override;
    void AskClose() override;
    void ShowGameOverNotice() override;
    void ShowHelp() override;
    void EndProgram() override;
    void ShowDrawn(PixelRect glassCells, PixelRect preview) override;

private:
    const CellPainter& painter_;
};

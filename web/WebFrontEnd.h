#pragma once

#include "CellPainter.h"
#include "WindowFrontEnd.h"
#include "WindowPainter.h"

// The page as the window model's front end: each operation is passed on to the page's
// script (web/page/glue.js), which works the DOM, the timer and the dialogs. None of them
// blocks: the dialogs report their closing later, through the module's exported calls.
// The buttons' looks are drawn here, into the painter's buffer, and handed to the page
// with the rest of its pixels.
class WebFrontEnd final : public WindowFrontEnd {
public:
    explicit WebFrontEnd(CellPainter& painter) : painter_(painter) {}

    // The whole window as it first shows, before the model starts; Present() shows it.
    void PaintWindow();
    // Shows this area of the buffer on the page.
    void Present(PixelRect area) const;

    // The pointer holds a button down, or lets it go; a disabled button stays as it is.
    void Press(Button button, bool down);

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
    void ShowLook(Button button);

    CellPainter& painter_;
    WindowPainter windowPainter_{};
    ButtonsEnabled enabled_{};
    ButtonsEnabled down_{};
    ButtonLooks shown_{};
};

#pragma once

#include "Controls.h"
#include "PixelRect.h"

#include <cstdint>
#include <string_view>

// What the window model asks of its front end: a toolkit's window, or a web page. The
// model is the callee: the front end calls the model's handlers for keys, clicks, timer
// ticks and paints, and the model answers only through these operations, always from
// inside one of those calls (or its constructor). Unless an operation says otherwise, the
// front end must not call back into the model from inside it.
//
// Modal windows. A front end may block while a modal window is open (a nested event
// loop) or not (a page's dialog). Either way it reports the window's closing through the
// model call named with the operation: a blocking front end makes that call before its
// opening operation returns, a non-blocking one makes it later, from the dialog's own
// event. While a modal window is open the model drops keys and clicks; ticks go on as
// each operation says.
class WindowFrontEnd {
public:
    // After every change of the window's state (start-up, Start, Pause, the end of a
    // game), with every button's enabled state. Relies on: a disabled button ignores
    // clicks and its access key from now on.
    virtual void ShowEnabled(const ButtonsEnabled& enabled) = 0;

    // Only when the timer is to change between running and stopped. Relies on: a started
    // timer first fires one full interval later, then every interval, calling
    // WindowModel::Timer1Timer(); a stopped one fires no more.
    virtual void SetTimerRunning(bool on) = 0;

    // At start-up (Game::StartInterval) and whenever the interval changes. Relies on: the timer uses the
    // new interval from now on, starting a new full period if it is running; a stopped
    // timer keeps it for its next start.
    virtual void SetTimerInterval(std::uint16_t ms) = 0;

    // At start-up, and on a tick whose level or score differs from what the read-out
    // shows. `text` is the number in decimal; it lives only until the call returns.
    virtual void SetReadout(Readout readout, std::string_view text) = 0;

    // Close was clicked. Opens the modal close question (Yes or No). The answer comes
    // through WindowModel::CloseAnswered(yes); closing the box is No. Ticks go on behind
    // the question: a blocking front end keeps delivering timer events in its nested loop,
    // and the game-over notice may open over the question.
    virtual void AskClose() = 0;

    // From inside a tick, when a new figure cannot enter the glass, with the timer still
    // running. Opens the modal game-over notice (Yes and No, both meaning "go on"); its
    // closing comes through WindowModel::GameOverClosed(). A blocking front end keeps
    // delivering timer events in its nested loop: the model drops them. A non-blocking one
    // returns at once and the model ends the game behind the notice (timer stopped, glass
    // emptied, and drawn into the painter's buffer): the model then holds back
    // ShowEnabled() and ShowDrawn() until GameOverClosed(), when it shows the buttons and
    // the whole glass and preview. Until then the front end keeps showing what it last
    // showed (the full glass), and asks for no FormPaint().
    virtual void ShowGameOverNotice() = 0;

    // Help was clicked; the timer is already stopped. Opens the modal help window. Its
    // closing comes through WindowModel::HelpClosed(), after which the timer is set back
    // as it was.
    virtual void ShowHelp() = 0;

    // The close question was answered Yes. Ends the program (a page, which cannot end its
    // browser, stops the game instead). The model does nothing after this call.
    virtual void EndProgram() = 0;

    // The painter has just drawn these areas of its buffer (either may be empty): the
    // front end shows them on the screen before control goes back to its event loop.
    // Must not paint anew from the game (no WindowModel::FormPaint()) inside.
    virtual void ShowDrawn(PixelRect glassCells, PixelRect preview) = 0;

protected:
    ~WindowFrontEnd() = default;
};

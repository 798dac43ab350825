// The module's entry points, called by the page's script: start-up, the keys, the
// clicks, the timer and the closing of the three dialogs. There is one game per page.

#include "CellPainter.h"
#include "Layout.h"
#include "WebFrontEnd.h"
#include "WindowModel.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>

namespace {

CellPainter painter;
WebFrontEnd frontEnd{painter};
std::optional<WindowModel> model;

}  // namespace

extern "C" {

// Lays out the buffer in the canvas's byte order, paints the window, starts the game
// seeded with `seed`, and shows the first frame: a whole paint, as a window gets when it
// is first shown.
EMSCRIPTEN_KEEPALIVE void falquin_start(std::uint32_t seed) {
    painter.Place(MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight,
                  MainWindowLayout.PreviewTopLeft, PixelFormat::Rgba8888);
    frontEnd.PaintWindow();
    model.emplace(frontEnd, painter, seed);
    model->FormPaint();
    frontEnd.Present(painter.Buffer().Area());
}

// `code` is the key's DOM key code, which for the game's keys is the code the game uses.
// Returns whether the key is one of the game's, so that the page keeps it from scrolling.
EMSCRIPTEN_KEEPALIVE bool falquin_key(int code) {
    if (code < 0 || code > UINT16_MAX) return false;
    const auto key = static_cast<std::uint16_t>(code);
    model->FormKeyDown(key);
    return IsGameKey(key);
}

EMSCRIPTEN_KEEPALIVE void falquin_click(int button) {
    if (button >= 0 && static_cast<std::size_t>(button) < ButtonCount) model->Click(static_cast<Button>(button));
}

// The pointer holds the button down (`down` 1) or lets it go (0).
EMSCRIPTEN_KEEPALIVE void falquin_press(int button, bool down) {
    if (button >= 0 && static_cast<std::size_t>(button) < ButtonCount) frontEnd.Press(static_cast<Button>(button), down);
}

EMSCRIPTEN_KEEPALIVE void falquin_tick() { model->Timer1Timer(); }

EMSCRIPTEN_KEEPALIVE void falquin_question_answered(bool yes) { model->CloseAnswered(yes); }

EMSCRIPTEN_KEEPALIVE void falquin_help_closed() { model->HelpClosed(); }

EMSCRIPTEN_KEEPALIVE void falquin_notice_closed() { model->GameOverClosed(); }

}  // extern "C"

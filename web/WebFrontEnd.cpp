#include "WebFrontEnd.h"

#include <cstddef>
#include <initializer_list>

// The page's operations, which the page's script hands the module when it instantiates
// it, as the imports of the module "page" (web/page/glue.js). Pointers are offsets into
// the module's memory; a text is `length` bytes of UTF-8.
#define FALQUIN_PAGE_IMPORT(name) __attribute__((import_module("page"), import_name(name)))
extern "C" {
FALQUIN_PAGE_IMPORT("enable") void PageEnable(int button, bool on);
FALQUIN_PAGE_IMPORT("timerOn") void PageTimerOn(bool on);
FALQUIN_PAGE_IMPORT("timerInterval") void PageTimerInterval(int ms);
FALQUIN_PAGE_IMPORT("readout") void PageReadout(int readout, const char* text, std::size_t length);
FALQUIN_PAGE_IMPORT("openQuestion") void PageOpenQuestion();
FALQUIN_PAGE_IMPORT("openNotice") void PageOpenNotice();
FALQUIN_PAGE_IMPORT("openHelp") void PageOpenHelp();
FALQUIN_PAGE_IMPORT("end") void PageEnd();
FALQUIN_PAGE_IMPORT("present")
void PagePresent(const void* pixels, int width, int height, int left, int top, int w, int h);
}
#undef FALQUIN_PAGE_IMPORT

void WebFrontEnd::PaintWindow() {
    for (Button button : ValuesOf<Button>()) shown_[IndexOf(button)] = LookOf(enabled_[IndexOf(button)], false);
    windowPainter_.PaintMainWindow(painter_.Buffer(), shown_);
}

void WebFrontEnd::Present(PixelRect area) const {
    if (!area.IsEmpty())
        PagePresent(painter_.Pixels(), painter_.Width(), painter_.Height(), area.Left, area.Top, area.Width,
                    area.Height);
}

void WebFrontEnd::Press(Button button, bool down) {
    down_[IndexOf(button)] = down;
    ShowLook(button);
}

// A button's look changes only when it is drawn anew and shown.
void WebFrontEnd::ShowLook(Button button) {
    const std::size_t i = IndexOf(button);
    const ButtonLook look = LookOf(enabled_[i], enabled_[i] && down_[i]);
    if (look == shown_[i]) return;
    shown_[i] = look;
    Present(windowPainter_.PaintButton(painter_.Buffer(), button, look));
}

void WebFrontEnd::ShowEnabled(const ButtonsEnabled& enabled) {
    enabled_ = enabled;
    for (Button button : ValuesOf<Button>()) {
        ShowLook(button);
        PageEnable(static_cast<int>(IndexOf(button)), enabled[IndexOf(button)]);
    }
}

void WebFrontEnd::SetTimerRunning(bool on) { PageTimerOn(on); }

void WebFrontEnd::SetTimerInterval(std::uint16_t ms) { PageTimerInterval(ms); }

// The length travels with the pointer because a string_view need not end in a null.
void WebFrontEnd::SetReadout(Readout readout, std::string_view text) {
    PageReadout(static_cast<int>(readout), text.data(), text.size());
}

void WebFrontEnd::AskClose() { PageOpenQuestion(); }

void WebFrontEnd::ShowGameOverNotice() { PageOpenNotice(); }

void WebFrontEnd::ShowHelp() { PageOpenHelp(); }

// The game has ended on the page: every button disabled.
void WebFrontEnd::EndProgram() {
    ShowEnabled({});
    PageEnd();
}

void WebFrontEnd::ShowDrawn(PixelRect glassCells, PixelRect preview) {
    for (const PixelRect& area : {glassCells, preview}) Present(area);
}

/*
 * Forwards each request of the window model to a function imported from the page's script, turning
 * C++ types into plain numbers and offsets. Nothing is kept here but the painter reference, so the
 * painter must outlive this object.
 */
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

void WebFrontEnd::ShowEnabled(const ButtonsEnabled& enabled) {
    // Every button is sent each time, changed or not, under its index, the same numbering that
    // falquin_click takes back.
    for (std::size_t button = 0; button < enabled.size(); ++button)
        PageEnable(static_cast<int>(button), enabled[button]);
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

void WebFrontEnd::EndProgram() { PageEnd(); }

void WebFrontEnd::ShowDrawn(PixelRect glassCells, PixelRect preview) {
    // An empty area costs no call, so a paint makes two at most. The whole buffer goes with each
    // area: pixel (x, y) lies at y * width + x.
    for (const PixelRect& area : {glassCells, preview})
        if (!area.IsEmpty())
            PagePresent(painter_.Pixels(), painter_.Width(), painter_.Height(), area.Left,
                        area.Top, area.Width, area.Height);
}

#include "WebFrontEnd.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <initializer_list>

// The page's operations, defined by the glue script as Module.page.
// clang-format off
EM_JS(void, PageEnable, (int button, bool on), { Module.page.enable(button, on); });
EM_JS(void, PageTimerOn, (bool on), { Module.page.timerOn(on); });
EM_JS(void, PageTimerInterval, (int ms), { Module.page.timerInterval(ms); });
EM_JS(void, PageReadout, (int readout, const char* text, std::size_t length), {
    Module.page.readout(readout, UTF8ToString(text, length));
});
EM_JS(void, PageOpenQuestion, (), { Module.page.openQuestion(); });
EM_JS(void, PageOpenNotice, (), { Module.page.openNotice(); });
EM_JS(void, PageOpenHelp, (), { Module.page.openHelp(); });
EM_JS(void, PageEnd, (), { Module.page.end(); });
EM_JS(void, PagePresent, (const void* pixels, int width, int height, int left, int top, int w, int h), {
    Module.page.present(HEAPU8, pixels, width, height, left, top, w, h);
});
// clang-format on

void WebFrontEnd::ShowEnabled(const ButtonsEnabled& enabled) {
    for (std::size_t button = 0; button < enabled.size(); ++button)
        PageEnable(static_cast<int>(button), enabled[button]);
}

void WebFrontEnd::SetTimerRunning(bool on) { PageTimerOn(on); }

void WebFrontEnd::SetTimerInterval(std::uint16_t ms) { PageTimerInterval(ms); }

void WebFrontEnd::SetReadout(Readout readout, std::string_view text) {
    PageReadout(static_cast<int>(readout), text.data(), text.size());
}

void WebFrontEnd::AskClose() { PageOpenQuestion(); }

void WebFrontEnd::ShowGameOverNotice() { PageOpenNotice(); }

void WebFrontEnd::ShowHelp() { PageOpenHelp(); }

void WebFrontEnd::EndProgram() { PageEnd(); }

void WebFrontEnd::ShowDrawn(PixelRect glassCells, PixelRect preview) {
    for (const PixelRect& area : {glassCells, preview})
        if (!area.IsEmpty())
            PagePresent(painter_.Pixels(), painter_.Width(), painter_.Height(), area.Left,
                        area.Top, area.Width, area.Height);
}

// Prints, as JSON, what the page is built from: the client area, the font and the place,
// name and kind of every control from the window's layout table, the glass and preview
// areas of the painter and its palette, the buttons in the model's order with which of
// them the idle state and every other state enables, the first tick interval, the
// buttons' faces, what the read-outs and headings say, the window's texts, the game's
// keys, the glass's size, the greys, the answers of the two boxes, and the help window's
// controls with their names, kinds, places and texts. Run once at build time (under
// node); the page's markup is made from its output, so the page and the desktop window
// stand on the same numbers, names and words.

#include "CellPainter.h"
#include "HelpLayout.h"
#include "Layout.h"
#include "NullFrontEnd.h"
#include "Texts.h"
#include "WindowModel.h"
#include "WindowPainter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <string_view>
#include <vector>

namespace {

// The page's names of the kinds, in the order of their enums.
constexpr auto ControlKindNames = TableOf<ControlKind, std::string_view>({"Button", "Readout", "Heading", "Frame"});
constexpr auto HelpKindNames = TableOf<HelpKind, std::string_view>({
    "KeyName", "Description", "Credit", "LoweredFrame", "RaisedFrame", "Picture", "CancelButton",
});

// A JSON string; the texts hold no control characters.
void PrintString(std::string_view text) {
    std::putchar('"');
    for (char c : text) {
        if (c == '"' || c == '\\') std::putchar('\\');
        std::putchar(c);
    }
    std::putchar('"');
}

void PrintPlace(PixelRect rect) {
    std::printf("[%d, %d, %d, %d]", rect.Left, rect.Top, rect.Width, rect.Height);
}

// `"name": ` at the given indent.
void PrintKey(std::string_view name, int indent = 4) {
    std::printf("%*s", indent, "");
    PrintString(name);
    std::printf(": ");
}

const char* Separator(std::size_t i, std::size_t count) { return i + 1 < count ? ",\n" : "\n"; }

// A button's face as [caption, hint, glyph], the glyph's name or null.
void PrintFace(const ButtonFace& face) {
    std::putchar('[');
    PrintString(face.Caption);
    std::printf(", ");
    PrintString(face.Hint);
    std::printf(", ");
    if (face.Picture)
        PrintString(NameOf(*face.Picture));
    else
        std::printf("null");
    std::putchar(']');
}

void PrintEnabled(const ButtonsEnabled& enabled) {
    std::putchar('[');
    for (std::size_t i = 0; i < enabled.size(); ++i) std::printf("%s%s", i ? ", " : "", enabled[i] ? "true" : "false");
    std::putchar(']');
}

void PrintControls() {
    std::printf("  \"controls\": {\n");
    for (Control control : ValuesOf<Control>()) {
        PrintKey(NameOf(control));
        PrintPlace(MainWindowLayout.Place(control));
        std::printf("%s", Separator(IndexOf(control), ControlCount));
    }
    std::printf("  },\n  \"kinds\": {\n");
    for (Control control : ValuesOf<Control>()) {
        PrintKey(NameOf(control));
        PrintString(ControlKindNames[IndexOf(KindOf(control))]);
        std::printf("%s", Separator(IndexOf(control), ControlCount));
    }
    std::printf("  },\n");
}

void PrintAreas() {
    const WindowLayout& layout = MainWindowLayout;
    CellPainter painter;
    painter.Place(layout.ClientWidth, layout.ClientHeight, layout.PreviewTopLeft);
    std::printf("  \"areas\": {\n");
    PrintKey("glass");
    PrintPlace(CellPainter::GlassArea());
    std::printf(",\n");
    PrintKey("preview");
    PrintPlace(painter.PreviewArea());
    std::printf("\n  },\n");
}

// The pixels of `area` of the buffer, row by row.
std::vector<std::uint32_t> PixelsOf(const PixelBuffer& buffer, PixelRect area) {
    std::vector<std::uint32_t> pixels;
    for (int y = area.Top; y < area.Bottom(); ++y)
        for (int x = area.Left; x < area.Right(); ++x) pixels.push_back(buffer.At(x, y));
    return pixels;
}

// The glass area of the painter's buffer after the window's first paint, before any
// game, for a given seed of the figures.
std::vector<std::uint32_t> FirstGlass(std::uint32_t seed) {
    const WindowLayout& layout = MainWindowLayout;
    CellPainter painter;
    painter.Place(layout.ClientWidth, layout.ClientHeight, layout.PreviewTopLeft);
    NullFrontEnd frontEnd;
    WindowModel model(frontEnd, painter, seed);
    model.FormPaint();
    return PixelsOf(painter.Buffer(), CellPainter::GlassArea());
}

// A picture as runs of equal pixels row by row, each run the index of its colour in the
// picture's palette and its length: {"palette": [0xRRGGBB, ...], "runs": [i, n, i, n, ...]}.
// The few colours a window has make the runs short to write and quick to read.
void PrintRuns(const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint32_t> palette;
    std::vector<std::size_t> runs;
    for (std::size_t start = 0, end = 0; start < pixels.size(); start = end) {
        while (end < pixels.size() && pixels[end] == pixels[start]) ++end;
        const std::uint32_t rgb = pixels[start] & 0xffffffu;
        std::size_t index = 0;
        while (index < palette.size() && palette[index] != rgb) ++index;
        if (index == palette.size()) palette.push_back(rgb);
        runs.push_back(index);
        runs.push_back(end - start);
    }
    std::printf("{\"palette\": [");
    for (std::size_t i = 0; i < palette.size(); ++i) std::printf("%s%u", i ? "," : "", palette[i]);
    std::printf("], \"runs\": [");
    for (std::size_t i = 0; i < runs.size(); ++i) std::printf("%s%zu", i ? "," : "", runs[i]);
    std::printf("]}");
}

// The page shows the window before its module has loaded: its face, its frames, its
// buttons all disabled, for none answers until the module runs (which then shows the
// idle state's), and the empty glass. Not the preview, whose next figure the seed
// chooses: there it shows the face.
void PrintFirstWindow() {
    const WindowLayout& layout = MainWindowLayout;
    const std::vector<std::uint32_t> glass = FirstGlass(1);
    if (glass != FirstGlass(2)) {
        std::fputs("PageFacts: the first glass depends on the seed\n", stderr);
        std::exit(1);
    }
    PixelBuffer buffer;
    buffer.Allocate(layout.ClientWidth, layout.ClientHeight, PixelFormat::Argb32);
    ButtonLooks looks{};
    for (Button button : ValuesOf<Button>()) looks[IndexOf(button)] = LookOf(false, false);
    const WindowPainter painter;
    painter.PaintMainWindow(buffer, looks);
    const PixelRect area = CellPainter::GlassArea();
    for (int y = 0; y < area.Height; ++y)
        for (int x = 0; x < area.Width; ++x)
            buffer.Set(area.Left + x, area.Top + y, glass[static_cast<std::size_t>(y * area.Width + x)]);
    std::printf("  \"firstWindow\": ");
    PrintRuns(PixelsOf(buffer, buffer.Area()));
    // Should the module not load, the buttons the first window enables are shown disabled.
    std::printf(",\n  \"disabledButtons\": [");
    const char* separator = "";
    for (Button button : ValuesOf<Button>()) {
        if (looks[IndexOf(button)] == ButtonLook::Disabled) continue;
        const PixelRect place = painter.PaintButton(buffer, button, ButtonLook::Disabled);
        std::printf("%s{\"area\": ", separator);
        PrintPlace(place);
        std::printf(", \"picture\": ");
        PrintRuns(PixelsOf(buffer, place));
        std::printf("}");
        separator = ", ";
    }
    std::printf("],\n");
}

// The help window's picture with its Cancel button up, and the button's own area held
// down, as the page shows them.
void PrintHelpPictures() {
    PixelBuffer buffer;
    buffer.Allocate(HelpLayout.ClientWidth, HelpLayout.ClientHeight, PixelFormat::Argb32);
    const WindowPainter painter;
    painter.PaintHelpWindow(buffer, ButtonLook::Up);
    std::printf("    \"picture\": ");
    PrintRuns(PixelsOf(buffer, buffer.Area()));
    const PixelRect cancel = painter.PaintHelpCancel(buffer, ButtonLook::Down);
    std::printf(",\n    \"cancelArea\": ");
    PrintPlace(cancel);
    std::printf(",\n    \"cancelDown\": ");
    PrintRuns(PixelsOf(buffer, cancel));
    std::printf(",\n");
}

void PrintButtons() {
    std::printf("  \"buttons\": [");
    for (Button button : ValuesOf<Button>()) {
        std::printf("%s", IndexOf(button) ? ", " : "");
        PrintString(NameOf(button));
    }
    std::printf("],\n  \"idleEnabled\": ");
    PrintEnabled(ControlsOf(WindowState::Idle).Enabled);
    std::printf(",\n  \"faces\": {\n");
    for (Button button : ValuesOf<Button>()) {
        PrintKey(NameOf(button));
        PrintFace(FaceOf(button));
        std::printf("%s", Separator(IndexOf(button), ButtonCount));
    }
    // What each read-out counts: its heading shows it, and it names the read-out.
    for (const bool heading : {false, true}) {
        std::printf("  },\n  \"%s\": {\n", heading ? "headings" : "readouts");
        for (Readout readout : ValuesOf<Readout>()) {
            PrintKey(NameOf(heading ? HeadingOf(readout) : ControlOf(readout)));
            PrintString(ReadoutName(readout));
            std::printf("%s", Separator(IndexOf(readout), CountOf<Readout>));
        }
    }
    std::printf("  },\n");
}

// The state table as {"Idle": {"timer": false, "enabled": [...]}, ...}.
constexpr auto StateNames = TableOf<WindowState, std::string_view>({"Idle", "Running", "Paused"});

void PrintStates() {
    std::printf("  \"states\": {\n");
    for (WindowState state : ValuesOf<WindowState>()) {
        PrintKey(StateNames[IndexOf(state)]);
        std::printf("{\"timer\": %s, \"enabled\": ", ControlsOf(state).TimerRunning ? "true" : "false");
        PrintEnabled(ControlsOf(state).Enabled);
        std::printf("}%s", Separator(IndexOf(state), CountOf<WindowState>));
    }
    std::printf("  },\n  \"startInterval\": %d,\n  \"palette\": [", Game::StartInterval);
    for (std::size_t c = 0; c < CellPainter::Palette.size(); ++c) {
        const std::uint32_t rgb = CellPainter::Palette[c];
        std::printf("%s[%u, %u, %u]", c ? ", " : "", rgb >> 16 & 0xffu, rgb >> 8 & 0xffu, rgb & 0xffu);
    }
    std::printf("],\n");
}

void PrintTexts() {
    constexpr std::pair<std::string_view, std::string_view> texts[]{
        {"WindowTitle", WindowTitle},       {"CloseQuestion", CloseQuestion},
        {"GameOverNotice", GameOverNotice}, {"HelpTitle", HelpTitle},
    };
    std::printf("  \"texts\": {\n");
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        PrintKey(texts[i].first);
        PrintString(texts[i].second);
        std::printf("%s", Separator(i, std::size(texts)));
    }
    std::printf("  },\n");
}

// The game's keys by what they do, the glass's size in cells and the side of one, the
// window's greys as CSS colours, and the answers of the question and the notice.
void PrintPageRules() {
    std::printf("  \"keys\": {");
    for (std::size_t i = 0; i < GameKeys.size(); ++i) {
        std::printf("%s", i ? ", " : "");
        PrintString(GameKeys[i].Does);
        std::printf(": %d", static_cast<int>(GameKeys[i].Code));
    }
    std::printf("},\n  \"glass\": {\"columns\": %d, \"rows\": %d, \"cellSide\": %d},\n", GlassCols, GlassRows,
                GlassCellSide);
    constexpr std::pair<std::string_view, std::uint32_t> greys[]{
        {"face", WindowColour::Face}, {"shadow", WindowColour::Shadow}, {"highlight", WindowColour::Highlight}};
    std::printf("  \"greys\": {");
    for (std::size_t i = 0; i < std::size(greys); ++i) {
        std::printf("%s", i ? ", " : "");
        PrintString(greys[i].first);
        std::printf(": \"#%06x\"", greys[i].second & 0xffffffu);
    }
    std::printf("},\n  \"answers\": [");
    for (std::size_t i = 0; i < AnswerCaptions.size(); ++i) {
        std::printf("%s", i ? ", " : "");
        PrintString(AnswerCaptions[i]);
    }
    std::printf("],\n");
}

void PrintHelp() {
    std::printf("  \"help\": {\n    \"client\": [%d, %d],\n    \"keyNameHeight\": %d,\n",
                HelpLayout.ClientWidth, HelpLayout.ClientHeight, HelpLayout.KeyNameHeight);
    PrintHelpPictures();
    PrintKey("cancel");
    PrintFace(HelpCancelFace);
    std::printf(",\n    \"controls\": [\n");
    for (std::size_t i = 0; i < HelpItems.size(); ++i) {
        const HelpItem& item = HelpItems[i];
        std::printf("      {\"name\": ");
        PrintString(item.Name);
        std::printf(", \"kind\": ");
        PrintString(HelpKindNames[IndexOf(item.Kind)]);
        std::printf(", \"place\": ");
        PrintPlace(item.Place);
        std::printf(", \"text\": ");
        PrintString(TextOf(i));
        std::printf("}%s", Separator(i, HelpItems.size()));
    }
    std::printf("    ]\n  }\n");
}

}  // namespace

int main() {
    const WindowLayout& layout = MainWindowLayout;
    std::printf("{\n  \"client\": [%d, %d],\n", layout.ClientWidth, layout.ClientHeight);
    std::printf("  \"font\": {\"family\": ");
    PrintString(WindowFontFamily);
    std::printf(", \"height\": %d, \"headingHeight\": %d},\n", WindowFontHeight, layout.HeadingHeight);
    PrintControls();
    PrintAreas();
    PrintFirstWindow();
    PrintButtons();
    PrintStates();
    PrintTexts();
    PrintPageRules();
    PrintHelp();
    std::printf("}\n");
}

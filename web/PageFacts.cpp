// Prints, as JSON, what the page is built from: the client area and the place of every
// control from the window's layout table, the glass and preview areas of the painter,
// which buttons the idle state enables, and the window's texts. Run once at build time
// (under node); the page's markup is made from its output, so the page and the desktop
// window stand on the same numbers and words.

#include "CellPainter.h"
#include "Layout.h"
#include "Texts.h"
#include "WindowModel.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::array<const char*, ControlCount> ControlNames{
    "Label1",       "Label2",       "Label3",       "Label4",       "Bevel3",
    "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5",
    "SpeedButton6", "SpeedButton7", "SpeedButton8", "Bevel1",       "Bevel2",
    "SpeedButton9", "Bevel4",
};

constexpr std::array<const char*, ButtonCount> ButtonNames{
    "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5",
    "SpeedButton6", "SpeedButton7", "SpeedButton8", "SpeedButton9",
};

void PrintRect(const char* name, PixelRect rect, const char* after) {
    std::printf("    \"%s\": [%d, %d, %d, %d]%s\n", name, rect.Left, rect.Top, rect.Width,
                rect.Height, after);
}

// A JSON string; the texts hold no control characters.
void PrintString(std::string_view text) {
    std::putchar('"');
    for (char c : text) {
        if (c == '"' || c == '\\') std::putchar('\\');
        std::putchar(c);
    }
    std::putchar('"');
}

void PrintText(const char* name, std::string_view text, const char* after) {
    std::printf("    \"%s\": ", name);
    PrintString(text);
    std::printf("%s\n", after);
}

void PrintFaces() {
    std::printf("  \"faces\": {\n");
    for (int i = 0; i < ButtonCount; ++i) {
        std::printf("    \"%s\": [", ButtonNames[i]);
        PrintString(ButtonFaces[i].Caption);
        std::printf(", ");
        PrintString(ButtonFaces[i].Hint);
        std::printf("]%s\n", i + 1 < ButtonCount ? "," : "");
    }
    std::printf("  },\n");
}

void PrintTexts() {
    std::printf("  \"texts\": {\n");
    PrintText("WindowTitle", WindowTitle, ",");
    PrintText("LevelHeading", LevelHeading, ",");
    PrintText("ScoreHeading", ScoreHeading, ",");
    PrintText("CloseQuestion", CloseQuestion, ",");
    PrintText("GameOverNotice", GameOverNotice, "");
    std::printf("  },\n");
}

}  // namespace

int main() {
    const WindowLayout& layout = MainWindowLayout;
    std::printf("{\n  \"client\": [%d, %d],\n", layout.ClientWidth, layout.ClientHeight);
    std::printf("  \"controls\": {\n");
    for (int i = 0; i < ControlCount; ++i)
        PrintRect(ControlNames[i], layout.Places[i], i + 1 < ControlCount ? "," : "");
    std::printf("  },\n  \"areas\": {\n");
    CellPainter painter;
    painter.Place(layout.ClientWidth, layout.ClientHeight, layout.PreviewTopLeft);
    PrintRect("glass", CellPainter::GlassArea(), ",");
    PrintRect("preview", painter.PreviewArea(), "");
    std::printf("  },\n");
    PrintFaces();
    PrintTexts();
    std::printf("  \"buttons\": [");
    for (int i = 0; i < ButtonCount; ++i)
        std::printf("%s\"%s\"", i ? ", " : "", ButtonNames[i]);
    std::printf("],\n  \"idleEnabled\": [");
    const ButtonsEnabled& idle = ControlsOf(WindowState::Idle).Enabled;
    for (int i = 0; i < ButtonCount; ++i) std::printf("%s%s", i ? ", " : "", idle[i] ? "true" : "false");
    std::printf("]\n}\n");
}

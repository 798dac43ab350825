// Prints, as JSON, what the page is built from: the client area and the place of every
// control from the window's layout table, the glass and preview areas of the painter,
// its palette, the buttons each window state enables, the first tick interval, the
// buttons' faces, the window's texts, and the
// help window's controls with their kinds, places and texts. Run once at build time
// (under node); the page's markup is made from its output, so the page and the desktop
// window stand on the same numbers and words.

#include "CellPainter.h"
#include "HelpLayout.h"
#include "Layout.h"
#include "Texts.h"
#include "WindowModel.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::array<const char*, ControlCount> ControlNames{
    "Label1",       "Label2",       "Label3",       "Label4",       "Bevel3",
    "SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5",
    "SpeedButton6", "SpeedButton7", "SpeedButton8", "Bevel1",       "Bevel2",
    "SpeedButton9", "Bevel4",
};

constexpr std::array<const char*, HelpControlCount> HelpControlNames{
    "Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7",
    "Label8", "Bevel1", "Label9", "Bevel2", "Image1", "Bevel3", "BitBtn1",
};

// In the order of enum class HelpKind.
constexpr std::array<const char*, 7> HelpKindNames{
    "KeyName", "Description", "Credit", "LoweredFrame", "RaisedFrame", "Picture", "CancelButton",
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

void PrintFaces() {
    std::printf("  \"faces\": {\n");
    for (int i = 0; i < ButtonCount; ++i) {
        std::printf("    \"%s\": ", ButtonNames[i]);
        PrintFace(ButtonFaces[i]);
        std::printf("%s\n", i + 1 < ButtonCount ? "," : "");
    }
    std::printf("  },\n");
}

void PrintHelp() {
    const HelpWindowLayout& help = HelpLayout;
    std::printf("  \"help\": {\n    \"client\": [%d, %d],\n    \"keyNameHeight\": %d,\n"
                "    \"cancel\": ",
                help.ClientWidth, help.ClientHeight, help.KeyNameHeight);
    PrintFace(HelpCancelFace);
    std::printf(",\n    \"controls\": [\n");
    for (int i = 0; i < HelpControlCount; ++i) {
        const HelpItem& item = help.Items[i];
        const PixelRect place = item.Place;
        std::printf("      {\"name\": \"%s\", \"kind\": \"%s\", \"place\": [%d, %d, %d, %d], "
                    "\"text\": ",
                    HelpControlNames[i], HelpKindNames[static_cast<std::size_t>(item.Kind)],
                    place.Left, place.Top, place.Width, place.Height);
        PrintString(HelpLabelTexts[i]);
        std::printf("}%s\n", i + 1 < HelpControlCount ? "," : "");
    }
    std::printf("    ]\n  },\n");
}

void PrintTexts() {
    std::printf("  \"texts\": {\n");
    PrintText("WindowTitle", WindowTitle, ",");
    PrintText("LevelHeading", LevelHeading, ",");
    PrintText("ScoreHeading", ScoreHeading, ",");
    PrintText("CloseQuestion", CloseQuestion, ",");
    PrintText("GameOverNotice", GameOverNotice, ",");
    PrintText("HelpTitle", HelpTitle, "");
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
    PrintHelp();
    std::printf("  \"buttons\": [");
    for (int i = 0; i < ButtonCount; ++i)
        std::printf("%s\"%s\"", i ? ", " : "", ButtonNames[i]);
    std::printf("],\n  \"idleEnabled\": [");
    const ButtonsEnabled& idle = ControlsOf(WindowState::Idle).Enabled;
    for (int i = 0; i < ButtonCount; ++i) std::printf("%s%s", i ? ", " : "", idle[i] ? "true" : "false");
    std::printf("],\n  \"states\": {");
    constexpr std::array<const char*, StateTable.size()> StateNames{"Idle", "Running", "Paused"};
    for (std::size_t s = 0; s < StateTable.size(); ++s) {
        std::printf("%s\n    \"%s\": {\"timer\": %s, \"enabled\": [", s ? "," : "", StateNames[s],
                    StateTable[s].TimerRunning ? "true" : "false");
        for (int i = 0; i < ButtonCount; ++i)
            std::printf("%s%s", i ? ", " : "", StateTable[s].Enabled[i] ? "true" : "false");
        std::printf("]}");
    }
    std::printf("\n  },\n  \"startInterval\": %d,\n  \"palette\": [", Game::StartInterval);
    for (std::size_t c = 0; c < CellPainter::Palette.size(); ++c) {
        const std::uint32_t rgb = CellPainter::Palette[c];
        std::printf("%s[%u, %u, %u]", c ? ", " : "", rgb >> 16 & 0xff, rgb >> 8 & 0xff, rgb & 0xff);
    }
    std::printf("]\n}\n");
}

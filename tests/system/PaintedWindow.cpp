// The painter's buffer for a glass given as text, for the Python tests to compare what a
// screen shows with what the game draws:
//     falquin_painted ROWS [NEXT_KIND NEXT_COLOUR]
// ROWS is the glass from its top row down, rows separated by '/', one digit (the colour
// number, 0 for empty) per cell; rows not given are empty. The client area's buffer goes
// to standard output as a binary PPM picture.
//     falquin_painted --layout
// prints the layout facts the tests look for, one a line: the client area's size, where
// the glass and the Reset button lie in it, and where the help window's frame first stands.

#include "CellPainter.h"
#include "HelpLayout.h"
#include "Layout.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

bool ReadGlass(std::string_view text, Glass& glass) {
    int r = 1;
    int c = 1;
    for (const char ch : text) {
        if (ch == '/') {
            ++r;
            c = 1;
            continue;
        }
        if (ch < '0' || ch > '0' + ColorCount || r > GlassRows || c > GlassCols) return false;
        glass.Cell(r, c++) = static_cast<CellColor>(ch - '0');
    }
    return true;
}

void PrintLayout() {
    const WindowLayout& layout = MainWindowLayout;
    const PixelRect glass = CellPainter::GlassArea();
    std::printf("client %d %d\n", layout.ClientWidth, layout.ClientHeight);
    std::printf("glass %d %d %d %d\n", glass.Left, glass.Top, glass.Width, glass.Height);
    std::printf("side %d\n", CellPainter::GlassCellSide);
    std::printf("cells %d %d\n", GlassRows, GlassCols);
    std::printf("colours %zu\n", CellPainter::Palette.size());
    const PixelRect reset = layout.Place(Control::SpeedButton7);
    std::printf("reset %d %d %d %d\n", reset.Left, reset.Top, reset.Width, reset.Height);
    std::printf("help %d %d\n", HelpLayout.FirstFramePosition.X, HelpLayout.FirstFramePosition.Y);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--layout") {
        PrintLayout();
        return 0;
    }
    GameState state;
    if (argc < 2 || !ReadGlass(argv[1], state.Glass)) {
        std::fputs("usage: falquin_painted ROWS [NEXT_KIND NEXT_COLOUR]\n", stderr);
        return 2;
    }
    state.NextKind = static_cast<std::uint8_t>(argc > 3 ? std::atoi(argv[2]) : 0);
    state.NextColor = static_cast<std::uint8_t>(argc > 3 ? std::atoi(argv[3]) : 1);

    const WindowLayout& layout = MainWindowLayout;
    CellPainter painter;
    painter.Place(layout.ClientWidth, layout.ClientHeight, layout.PreviewTopLeft);
    painter.Paint(state, Repaint::Full);

    // The buffer is Argb32, one 0xffRRGGBB word a pixel.
    std::printf("P6\n%d %d\n255\n", painter.Width(), painter.Height());
    const std::uint32_t* pixels = painter.Pixels();
    for (int y = 0; y < painter.Height(); ++y)
        for (int x = 0; x < painter.Width(); ++x) {
            const std::uint32_t argb = pixels[y * painter.Width() + x];
            std::putchar(static_cast<int>((argb >> 16) & 0xff));
            std::putchar(static_cast<int>((argb >> 8) & 0xff));
            std::putchar(static_cast<int>(argb & 0xff));
        }
    return 0;
}

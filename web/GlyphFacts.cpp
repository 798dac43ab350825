// Prints, as JSON, the pixels the page's glyphs show: for each glyph its normal and its
// disabled image and then the program's icon, each as hex AARRGGBB pixels row by row,
// with olive already transparent. Run once at build time (under node); the page's glyph
// style is made from its output, so the page shows the pixels the desktop window shows.

#include "PixelArt.h"

#include <cinttypes>
#include <cstdio>
#include <string_view>

namespace {

bool PrintPicture(std::string_view name, std::string_view state, const PixelArt& art,
                  const char* after) {
    if (art.IsEmpty()) {
        std::fprintf(stderr, "glyph facts: the picture %.*s cannot be read\n",
                     static_cast<int>(name.size()), name.data());
        return false;
    }
    std::printf("  {\"name\": \"%.*s\", \"state\": \"%.*s\", \"width\": %d, \"height\": %d, "
                "\"pixels\": \"",
                static_cast<int>(name.size()), name.data(), static_cast<int>(state.size()),
                state.data(), art.Width, art.Height);
    for (std::uint32_t pixel : art.Pixels) std::printf("%08" PRIX32, pixel);
    std::printf("\"}%s\n", after);
    return true;
}

}  // namespace

int main() {
    std::printf("[\n");
    bool read = true;
    for (std::size_t i = 0; i < GlyphCount; ++i) {
        const auto glyph = static_cast<Glyph>(i);
        const PixelArt normal = GlyphPicture(glyph);
        read = read && PrintPicture(NameOf(glyph), "normal", WithoutOlive(normal), ",") &&
               PrintPicture(NameOf(glyph), "disabled", WithoutOlive(DisabledGlyph(normal)), ",");
    }
    read = read && PrintPicture("Icon", "normal", ProgramIconPicture(), "");
    std::printf("]\n");
    return read ? 0 : 1;
}

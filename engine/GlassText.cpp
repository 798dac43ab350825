#include "GlassText.h"

#include <array>
#include <cstddef>

namespace {

bool ReadCell(char ch, CellColor& cell) {
    if (ch == '.') {
        cell = EmptyCell;
        return true;
    }
    if (ch >= '1' && ch <= '0' + ColorCount) {
        cell = static_cast<CellColor>(ch - '0');
        return true;
    }
    return false;
}

std::string_view TrimLeft(std::string_view line) {
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos ? std::string_view{} : line.substr(first);
}

}  // namespace

bool GlassFromText(std::string_view picture, Glass& glass) {
    std::array<std::array<CellColor, GlassCols>, GlassRows> rows{};
    int count = 0;
    while (!picture.empty()) {
        const auto end = picture.find('\n');
        const std::string_view line = TrimLeft(picture.substr(0, end));
        picture = end == std::string_view::npos ? std::string_view{} : picture.substr(end + 1);
        if (line.empty()) continue;
        if (count == GlassRows || line.size() < static_cast<std::size_t>(GlassCols)) return false;
        for (int c = 0; c < GlassCols; ++c)
            if (!ReadCell(line[c], rows[count][c])) return false;
        ++count;
    }
    Glass parsed{};
    const int top = GlassRows - count + 1;
    for (int i = 0; i < count; ++i)
        for (int c = 1; c <= GlassCols; ++c) parsed.Cell(top + i, c) = rows[i][c - 1];
    glass = parsed;
    return true;
}

std::string GlassToText(const Glass& glass) {
    std::string text;
    text.reserve(GlassRows * (GlassCols + 1));
    for (int r = 1; r <= GlassRows; ++r) {
        for (int c = 1; c <= GlassCols; ++c) {
            const CellColor cell = glass.Cell(r, c);
            text += cell == EmptyCell ? '.' : static_cast<char>('0' + cell);
        }
        text += '\n';
    }
    return text;
}

/*
 * Converts between a glass and a picture in characters, one line a row. GlassFromText walks the
 * text line by line: TrimLeft strips the indent, TopRow reads the "row N:" lines and ReadCell
 * turns characters into colours. The rows are collected first and placed only once the whole text
 * has been accepted, because where a picture without "row N:" lines starts depends on how many
 * rows it has. GlassToText writes the same characters, so its output can be read back.
 */
#include "GlassText.h"

#include <algorithm>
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

// The N of a line "row N:", or 0 when the line is not one.
int TopRow(std::string_view line) {
    constexpr std::string_view Prefix = "row ";
    if (line.substr(0, Prefix.size()) != Prefix) return 0;
    int row = 0;
    std::size_t i = Prefix.size();
    // Stops once row exceeds GlassRows, so a long number cannot overflow: "row 230:" gives 230,
    // which the caller refuses, and "row 2300:" stops before its last 0, finds no colon there and
    // gives 0.
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && row <= GlassRows; ++i)
        row = row * 10 + (line[i] - '0');
    if (i == Prefix.size() || i >= line.size() || line[i] != ':') return 0;
    return row;
}

}  // namespace

bool GlassFromText(std::string_view picture, Glass& glass) {
    std::array<std::array<CellColor, GlassCols>, GlassRows> rows{};
    std::array<int, GlassRows> rowOf{};  // the glass row of each line; 0: counted from the floor
    int count = 0;
    int next = 0;  // the row of the next line once a "row N:" line has named one
    while (!picture.empty()) {
        const auto end = picture.find('\n');
        const std::string_view line = TrimLeft(picture.substr(0, end));
        picture = end == std::string_view::npos ? std::string_view{} : picture.substr(end + 1);
        if (line.empty()) continue;
        if (line.substr(0, 4) == "row ") {
            const int row = TopRow(line);
            // Named first, then only further down.
            if ((count > 0 && next == 0) || row < std::max(next, 1) || row > GlassRows) return false;
            next = row;
            continue;
        }
        // After a line at row 23 next is 24, so a further line is refused. The length test has to
        // come before the loop below, which indexes the line unchecked.
        if (count == GlassRows || next > GlassRows || line.size() < static_cast<std::size_t>(GlassCols))
            return false;
        for (int c = 0; c < GlassCols; ++c)
            if (!ReadCell(line[c], rows[count][c])) return false;
        rowOf[count] = next;
        if (next != 0) ++next;
        ++count;
    }
    Glass parsed{};
    for (int i = 0; i < count; ++i) {
        // Three lines counted from the floor land on rows 21, 22 and 23.
        const int row = rowOf[i] != 0 ? rowOf[i] : GlassRows - count + 1 + i;
        for (int c = 1; c <= GlassCols; ++c) parsed.Cell(row, c) = rows[i][c - 1];
    }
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

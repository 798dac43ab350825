/*
 * Turns XPM text compiled into the program into 32-bit pixels, and derives the button images from
 * them. ReadXpm reads the header first, because its counts decide how the remaining strings divide
 * into colour lines and rows; the colour table must then be complete before a row can be looked
 * up. The helpers report failure as an empty optional or false, which ReadXpm turns into an empty
 * picture, so a half-read one is never returned. DisabledGlyph and WithoutOlive work on finished
 * pictures and tell shape from background by the exact olive pixel.
 */
#include "PixelArt.h"

#include "GlyphArt.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

using namespace ArtColour;

namespace {

// In the order of enum class Glyph.
constexpr auto GlyphPictures = std::to_array<std::span<const char* const>>({
    GlyphArt::Start, GlyphArt::Help, GlyphArt::Close, GlyphArt::Left,
    GlyphArt::Rotate, GlyphArt::Right, GlyphArt::Down,
});
// Checks the count only: GlyphPicture indexes by enum value, so the order has to be kept by hand.
static_assert(GlyphPictures.size() == GlyphCount, "one picture for each glyph");

// Splits off the first word of `text`, skipping the blanks before it.
std::string_view NextWord(std::string_view& text) {
    const auto start = text.find_first_not_of(" \t");
    // With only blanks left, both the word and `text` become empty, which is how callers see the
    // end of the line.
    if (start == std::string_view::npos) return text = {};
    text.remove_prefix(start);
    const auto end = std::min(text.find_first_of(" \t"), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

std::optional<int> ReadNumber(std::string_view word) {
    int value{};
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be digits: "18x" stops at the x and is refused, as are an empty word, an
    // overflow and 0.
    if (error != std::errc{} || end != word.data() + word.size() || value <= 0) return std::nullopt;
    return value;
}

bool IsNone(std::string_view word) {
    constexpr std::string_view None = "none";
    if (word.size() != None.size()) return false;
    // Setting bit 0x20 lowers an ASCII capital, so "None" and "NONE" both match.
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((word[i] | 0x20) != None[i]) return false;
    return true;
}

// "#RRGGBB" as an opaque pixel, "None" as a transparent one.
std::optional<std::uint32_t> ReadColour(std::string_view word) {
    if (IsNone(word)) return Transparent;
    if (word.size() != 7 || word[0] != '#') return std::nullopt;
    std::uint32_t rgb{};
    const auto [end, error] = std::from_chars(word.data() + 1, word.data() + 7, rgb, 16);
    if (error != std::errc{} || end != word.data() + 7) return std::nullopt;
    return 0xFF000000u | rgb;
}

// `key` is a view into the colour line, so the art's strings must outlive the table.
struct ColourKey {
    std::string_view key;
    std::uint32_t pixel;
};

// A colour line: the key, then pairs of a context and a value; only the colour
// context "c" is read.
std::optional<ColourKey> ReadColourLine(std::string_view line, std::size_t chars) {
    if (line.size() < chars) return std::nullopt;
    // The key is cut by position, not as a word, because a blank can itself be a key: with one
    // character a pixel, "  c None" gives the key " ".
    ColourKey colour{line.substr(0, chars), 0};
    line.remove_prefix(chars);
    for (std::string_view context = NextWord(line); !context.empty(); context = NextWord(line)) {
        const std::string_view value = NextWord(line);
        // The value has already been taken, so skipping a context keeps the pairs in step: "a m
        // white c #FF0000" passes over m and white, then reads c.
        if (context != "c") continue;
        const auto pixel = ReadColour(value);
        if (!pixel) return std::nullopt;
        colour.pixel = *pixel;
        return colour;
    }
    return std::nullopt;
}

// The header line: width, height, number of colours and characters a pixel, all above 0.
struct XpmHeader {
    int width;
    int height;
    std::size_t colours;
    std::size_t chars;
};

std::optional<XpmHeader> ReadHeader(const char* line) {
    if (line == nullptr) return std::nullopt;
    std::string_view text = line;
    // Each NextWord call advances `text`, so these four reads must stay in header order.
    const auto width = ReadNumber(NextWord(text));
    const auto height = ReadNumber(NextWord(text));
    const auto colours = ReadNumber(NextWord(text));
    const auto chars = ReadNumber(NextWord(text));
    if (!width || !height || !colours || !chars) return std::nullopt;
    return XpmHeader{*width, *height, static_cast<std::size_t>(*colours),
                     static_cast<std::size_t>(*chars)};
}

std::optional<std::vector<ColourKey>> ReadColours(std::span<const char* const> lines,
                                                  std::size_t chars) {
    std::vector<ColourKey> colours;
    for (const char* line : lines) {
        const auto colour = line ? ReadColourLine(line, chars) : std::nullopt;
        if (!colour) return std::nullopt;
        colours.push_back(*colour);
    }
    return colours;
}

// Appends the pixels of one row; false when the row is not as wide as the header says or
// holds a key without a colour.
bool ReadRow(const char* line, const XpmHeader& header, const std::vector<ColourKey>& colours,
             std::vector<std::uint32_t>& pixels) {
    const std::string_view row = line ? line : "";
    // Also ensures that the loop below cuts whole keys only. A null row counts as empty and fails
    // here, since width and chars are above 0.
    if (row.size() != static_cast<std::size_t>(header.width) * header.chars) return false;
    for (std::size_t x = 0; x < row.size(); x += header.chars) {
        const std::string_view key = row.substr(x, header.chars);
        // If a key is listed twice, the first entry wins.
        const auto found = std::find_if(colours.begin(), colours.end(),
                                        [key](const ColourKey& c) { return c.key == key; });
        if (found == colours.end()) return false;
        pixels.push_back(found->pixel);
    }
    return true;
}

}  // namespace

PixelArt ReadXpm(std::span<const char* const> lines) {
    const auto header = lines.empty() ? std::nullopt : ReadHeader(lines[0]);
    if (!header) return {};
    const auto rows = static_cast<std::size_t>(header->height);
    // Must come before the subspan calls, which need the strings to be there: a 32 x 32 picture in
    // 16 colours takes exactly 1 + 16 + 32 = 49.
    if (lines.size() != 1 + header->colours + rows) return {};
    const auto colours = ReadColours(lines.subspan(1, header->colours), header->chars);
    if (!colours) return {};

    PixelArt art{header->width, header->height, {}};
    art.Pixels.reserve(static_cast<std::size_t>(header->width) * rows);
    for (const char* row : lines.subspan(1 + header->colours))
        if (!ReadRow(row, *header, *colours, art.Pixels)) return {};
    return art;
}

PixelArt GlyphPicture(Glyph glyph) { return ReadXpm(GlyphPictures[static_cast<std::size_t>(glyph)]); }

// Needs the picture still on olive; after WithoutOlive the background would count as shape.
PixelArt DisabledGlyph(const PixelArt& normal) {
    PixelArt disabled{normal.Width, normal.Height,
                      std::vector<std::uint32_t>(normal.Pixels.size(), Olive)};
    // White goes first so that grey overwrites it where they meet: a shape pixel at (3, 3) whitens
    // (4, 4), which stays white only if it is not shape itself. The loop bounds drop white that
    // would fall outside the picture.
    for (const auto& [offset, colour] : {std::pair{1, EmbossLight}, std::pair{0, EmbossShade}})
        for (int y = 0; y + offset < normal.Height; ++y)
            for (int x = 0; x + offset < normal.Width; ++x)
                if (normal.At(x, y) != Olive) disabled.At(x + offset, y + offset) = colour;
    return disabled;
}

PixelArt WithoutOlive(PixelArt art) {
    for (std::uint32_t& pixel : art.Pixels)
        if (pixel == Olive) pixel = Transparent;
    return art;
}

PixelArt ProgramIconPicture() { return ReadXpm(GlyphArt::Icon); }

#pragma once

#include "PixelRect.h"

#include <array>
#include <cstddef>

// The rules every window's table keeps, checked at compile time: each control stands in
// the client area and off the glass, and no two stand over each other, but for a control
// inside a frame or over a frame's one-pixel edge. A label has no size in the table (it
// fits its text); its top-left corner is held to the same rules, its text by the window
// tests. Each check gives the index of the first row that breaks it, or the number of
// rows when none does, so a failed static_assert names the row.
struct Footprint {
    PixelRect Place;
    bool IsFrame{};
};

constexpr bool Covers(PixelRect outer, PixelRect inner) {
    return outer.Left <= inner.Left && outer.Top <= inner.Top && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
}

constexpr bool Meet(PixelRect a, PixelRect b) {
    return a.Left < b.Right() && b.Left < a.Right() && a.Top < b.Bottom() && b.Top < a.Bottom();
}

// A label's place stands for the pixel at its top-left corner.
constexpr PixelRect Reach(PixelRect place) {
    return place.IsEmpty() ? PixelRect{place.Left, place.Top, 1, 1} : place;
}

// The pixels inside a frame's edge.
constexpr PixelRect InsideEdge(PixelRect frame) {
    return {frame.Left + 1, frame.Top + 1, frame.Width - 2, frame.Height - 2};
}

// Whether `other` may stand where it does beside `frame`: wholly inside it, or off its inside.
constexpr bool BesideFrame(PixelRect frame, PixelRect other) {
    return Covers(frame, other) || !Meet(InsideEdge(frame), other);
}

constexpr bool StandApart(const Footprint& a, const Footprint& b) {
    const PixelRect first = Reach(a.Place);
    const PixelRect second = Reach(b.Place);
    if (a.IsFrame && b.IsFrame) return BesideFrame(first, second) || BesideFrame(second, first);
    if (a.IsFrame) return BesideFrame(first, second);
    if (b.IsFrame) return BesideFrame(second, first);
    return !Meet(first, second);
}

template <std::size_t N>
constexpr std::size_t FirstOffClient(const std::array<Footprint, N>& rows, int clientWidth, int clientHeight) {
    for (std::size_t i = 0; i < N; ++i)
        if (!Covers({0, 0, clientWidth, clientHeight}, Reach(rows[i].Place))) return i;
    return N;
}

// `glass` is the row of the glass's own frame, which alone stands there.
template <std::size_t N>
constexpr std::size_t FirstOverGlass(const std::array<Footprint, N>& rows, std::size_t glass) {
    for (std::size_t i = 0; i < N; ++i)
        if (i != glass && Meet(rows[glass].Place, Reach(rows[i].Place))) return i;
    return N;
}

template <std::size_t N>
constexpr std::size_t FirstOverlapping(const std::array<Footprint, N>& rows) {
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = i + 1; j < N; ++j)
            if (!StandApart(rows[i], rows[j])) return j;
    return N;
}

#pragma once

// A rectangle of client-area pixels: it covers x = Left to Left + Width - 1 and
// y = Top to Top + Height - 1. A rectangle of width or height 0 covers nothing.
struct PixelRect {
    int Left{};
    int Top{};
    int Width{};
    int Height{};

    constexpr int Right() const { return Left + Width; }    // one past the last column
    constexpr int Bottom() const { return Top + Height; }  // one past the last row
    constexpr bool IsEmpty() const { return Width <= 0 || Height <= 0; }

    // The smallest rectangle that covers both; an empty one adds nothing.
    constexpr PixelRect United(PixelRect other) const {
        if (other.IsEmpty()) return *this;
        if (IsEmpty()) return other;
        const int left = Left < other.Left ? Left : other.Left;
        const int top = Top < other.Top ? Top : other.Top;
        const int right = Right() > other.Right() ? Right() : other.Right();
        const int bottom = Bottom() > other.Bottom() ? Bottom() : other.Bottom();
        return {left, top, right - left, bottom - top};
    }

    constexpr bool operator==(const PixelRect&) const = default;
};

struct PixelPoint {
    int X{};
    int Y{};
    constexpr bool operator==(const PixelPoint&) const = default;
};

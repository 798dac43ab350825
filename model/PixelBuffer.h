#pragma once

#include "PixelRect.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// How a pixel is stored in the buffer. Argb32: one 32-bit word 0xffRRGGBB per pixel, in
// the machine's byte order (what a Qt RGB32 image holds). Rgba8888: the bytes R, G, B,
// 255 in that order (what a canvas's image data holds).
enum class PixelFormat : std::uint8_t { Argb32, Rgba8888 };

// A window's client area as 32-bit pixels, row by row with no padding, in one of the
// two formats; colours go in and come out as 0xffRRGGBB whatever the format. Drawing
// outside it is clipped. It allocates only in Allocate().
class PixelBuffer {
public:
    static constexpr std::uint32_t Unpainted = 0xff000000;  // every pixel before any paint

    void Allocate(int width, int height, PixelFormat format);

    void Fill(PixelRect area, std::uint32_t argb);
    void Set(int x, int y, std::uint32_t argb);
    std::uint32_t At(int x, int y) const;

    const std::uint32_t* Pixels() const { return pixels_.data(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelFormat Format() const { return format_; }
    PixelRect Area() const { return {0, 0, width_, height_}; }

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }
    bool Holds(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    std::uint32_t Stored(std::uint32_t argb) const;

    std::vector<std::uint32_t> pixels_;
    int width_{};
    int height_{};
    PixelFormat format_{PixelFormat::Argb32};
};

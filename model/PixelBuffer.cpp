/*
 * Stores a grid of 32-bit pixels, row after row, in the word order chosen when it is allocated.
 * Callers give colours as 0xAARRGGBB, and every write passes through Stored(). Writes are clipped
 * to the buffer, so an area may hang over its edges.
 */
#include "PixelBuffer.h"

#include <algorithm>
#include <bit>

namespace {

// 0xAARRGGBB and 0xAABBGGRR into each other.
constexpr std::uint32_t SwapRedBlue(std::uint32_t word) {
    // Alpha and green stay in place: 0xff000080 becomes 0xff800000.
    return (word & 0xff00ff00u) | ((word >> 16) & 0xffu) | ((word & 0xffu) << 16);
}

constexpr std::uint32_t ReverseBytes(std::uint32_t word) {
    return (word >> 24) | ((word >> 8) & 0xff00u) | ((word << 8) & 0xff0000u) | (word << 24);
}

// The word whose bytes in memory are R, G, B, A; the same call turns it back.
constexpr std::uint32_t RgbaWord(std::uint32_t argb) {
    const std::uint32_t abgr = SwapRedBlue(argb);
    // A little-endian machine puts the lowest byte first, so 0xAABBGGRR already lies in memory as
    // R, G, B, A.
    return std::endian::native == std::endian::little ? abgr : ReverseBytes(abgr);
}

}  // namespace

void PixelBuffer::Allocate(int width, int height, PixelFormat format) {
    width_ = width;
    height_ = height;
    format_ = format;
    // Stored() reads format_, so the format must be set before this.
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Stored(Unpainted));
}

void PixelBuffer::Fill(PixelRect area, std::uint32_t argb) {
    const int left = std::max(area.Left, 0);
    const int right = std::min(area.Right(), width_);
    const int top = std::max(area.Top, 0);
    const int bottom = std::min(area.Bottom(), height_);
    // An area wholly beside the buffer would give std::fill a reversed range; one above or below
    // merely skips the loop.
    if (left >= right) return;
    const std::uint32_t stored = Stored(argb);
    for (int y = top; y < bottom; ++y) {
        const auto line = pixels_.begin() + static_cast<std::ptrdiff_t>(Index(0, y));
        std::fill(line + left, line + right, stored);
    }
}

void PixelBuffer::Set(int x, int y, std::uint32_t argb) {
    if (Holds(x, y)) pixels_[Index(x, y)] = Stored(argb);
}

std::uint32_t PixelBuffer::At(int x, int y) const {
    // Unlike Set(), this makes no Holds() test: the caller must name a pixel inside the buffer.
    const std::uint32_t word = pixels_[Index(x, y)];
    return format_ == PixelFormat::Argb32 ? word : RgbaWord(word);
}

std::uint32_t PixelBuffer::Stored(std::uint32_t argb) const {
    return format_ == PixelFormat::Argb32 ? argb : RgbaWord(argb);
}

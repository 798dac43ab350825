#pragma once

#include "Game.h"
#include "Layout.h"
#include "PixelBuffer.h"
#include "PixelRect.h"

#include <array>
#include <cstdint>

// Whether a paint draws every glass cell (a paint the window system asks for) or only
// the cells that differ from what was drawn last (the engine's GlassChanged).
enum class Repaint : std::uint8_t { Full, ChangedCells };

// Draws the glass and the next-figure preview into a buffer of 32-bit pixels that covers
// the client area, row by row with no padding, for the front end to show. It remembers
// what it last drew of the glass (ShownGlass), so that an engine repaint draws only the
// cells that changed. It reads the game and changes none of it; the window's face, frames
// and buttons are WindowPainter's, into the same buffer. It allocates only in Place().
class CellPainter {
public:
    // The glass's top-left cell stands inside its frame, the frame's margin from its edges.
    static constexpr int GlassLeft = GlassFrame.Left + GlassFrameMargin;
    static constexpr int GlassTop = GlassFrame.Top + GlassFrameMargin;
    static constexpr int GlassCellSide = ::GlassCellSide;
    static constexpr int PreviewCellSide = 9;
    static constexpr int PreviewRows = 2;
    static constexpr int PreviewCols = 4;

    // Marks a glass cell that must be drawn anew; no CellColor has this value.
    static constexpr std::uint8_t NotShown = 255;

    // Screen colours of the cell colours 0 to 7, as 0xffRRGGBB.
    static constexpr std::array<std::uint32_t, 8> Palette{
        0xff000080,  // navy: an empty glass cell
        0xffc0c0c0,  // silver
        0xffff0000,  // red
        0xff00ff00,  // lime
        0xff0000ff,  // blue
        0xffff00ff,  // fuchsia
        0xff00ffff,  // aqua
        0xffffff00,  // yellow
    };
    static constexpr std::uint32_t DarkEdge = 0xff808080;
    static constexpr std::uint32_t LightEdge = 0xffffffff;
    static constexpr std::uint32_t EmptyPreviewCell = 0xffc0c0c0;
    static constexpr std::uint32_t Unpainted = PixelBuffer::Unpainted;  // the buffer before any paint

    using ShownCells = std::array<std::uint8_t, GlassCellCount>;

    CellPainter() { InvalidateShown(); }

    // Makes the buffer of the client area, filled with Unpainted, and sets where the
    // preview's top-left pixel lies. Called once at start-up, after the layout is known;
    // nothing is drawn before.
    void Place(int width, int height, PixelPoint previewTopLeft,
               PixelFormat format = PixelFormat::Argb32);

    // Draws the preview and, for Repaint::Full, every glass cell; otherwise only the glass
    // cells that differ from ShownGlass. ShownGlass then equals the glass.
    void Paint(const GameState& state, Repaint repaint);

    // The next paint of either kind draws every glass cell. Draws nothing itself.
    void InvalidateShown() {
        shownGlass_.fill(NotShown);
        shownPreview_ = {};
    }

    const std::uint32_t* Pixels() const { return buffer_.Pixels(); }
    int Width() const { return buffer_.Width(); }
    int Height() const { return buffer_.Height(); }

    // The buffer, for the painter of the rest of the window.
    PixelBuffer& Buffer() { return buffer_; }
    const PixelBuffer& Buffer() const { return buffer_; }

    const ShownCells& ShownGlass() const { return shownGlass_; }

    // How many glass cells the last paint drew, and the smallest rectangle that covers
    // them (empty when it drew none).
    int DrawnGlassCells() const { return drawnCells_; }
    PixelRect DrawnGlassArea() const { return drawnArea_; }

    // True when the last paint showed another next figure than the paint before it.
    bool PreviewChanged() const { return previewChanged_; }

    static constexpr PixelRect GlassCell(int r, int c) {
        return {GlassLeft + GlassCellSide * (c - 1), GlassTop + GlassCellSide * (r - 1),
                GlassCellSide, GlassCellSide};
    }
    static constexpr PixelRect GlassArea() {
        return GlassCell(1, 1).United(GlassCell(GlassRows, GlassCols));
    }
    PixelRect PreviewCell(int i, int j) const;
    PixelRect PreviewArea() const;

private:
    void DrawGlass(const Glass& glass);
    void DrawPreview(std::uint8_t kind, std::uint8_t color);
    void DrawFilledCell(PixelRect cell, std::uint32_t fill);
    void FillRect(PixelRect area, std::uint32_t color) { buffer_.Fill(area, color); }

    PixelBuffer buffer_;
    PixelPoint previewOrigin_{};
    ShownCells shownGlass_{};
    // The figure the preview showed before the last paint; kind and colour 0 mark a
    // preview not shown yet, since no next figure has colour 0.
    struct ShownFigure {
        std::uint8_t kind{};
        std::uint8_t color{};
        bool operator==(const ShownFigure&) const = default;
    };
    ShownFigure shownPreview_{};
    bool previewChanged_{};
    int drawnCells_{};
    PixelRect drawnArea_{};
};

#pragma once

#include "CellPainter.h"
#include "Game.h"

#include <QImage>
#include <QRect>
#include <QRgb>

// The Qt side of the painter: the toolkit-free CellPainter draws into its pixel buffer,
// and this shows that buffer as an image of the client area, without copying it.
class GlassPainter {
public:
    static constexpr auto& Palette = CellPainter::Palette;

    using ShownCells = CellPainter::ShownCells;

    GlassPainter() = default;
    GlassPainter(const GlassPainter& other) : cells_(other.cells_) { WrapImage(); }
    GlassPainter& operator=(const GlassPainter& other);

    // Makes the buffer of the client area and sets where the preview's top-left pixel
    // lies. Called once, after the controls have their places; nothing is drawn before.
    void Place(QSize clientArea, QPoint previewTopLeft);

    // The preview and every glass cell: a paint the window system asks for.
    void FormPaint(const GameState& state) { cells_.Paint(state, Repaint::Full); }

    // The preview and the glass cells that differ from ShownGlass: the engine's repaint.
    void GlassChanged(const GameState& state) { cells_.Paint(state, Repaint::ChangedCells); }

    // The next paint of either kind draws every glass cell. Draws nothing itself.
    void InvalidateShown() { cells_.InvalidateShown(); }

    // The painter the window model draws through.
    CellPainter& Cells() { return cells_; }

    const QImage& Image() const { return image_; }
    const ShownCells& ShownGlass() const { return cells_.ShownGlass(); }

    // How many glass cells the last paint drew.
    int DrawnGlassCells() const { return cells_.DrawnGlassCells(); }

    // Whether some glass cell has not been drawn since the start or InvalidateShown(): the
    // image then does not show the whole glass.
    bool LacksCells() const;

    static QRect GlassArea() { return ToQRect(CellPainter::GlassArea()); }
    QRect PreviewArea() const { return ToQRect(cells_.PreviewArea()); }
    static QRect GlassCell(int r, int c) { return ToQRect(CellPainter::GlassCell(r, c)); }

    static QRect ToQRect(PixelRect rect) { return {rect.Left, rect.Top, rect.Width, rect.Height}; }

private:
    void WrapImage();

    CellPainter cells_{};
    QImage image_;  // over cells_'s buffer
};

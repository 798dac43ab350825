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
    GlassPainter() = default;
    GlassPainter(const GlassPainter&) = delete;
    GlassPainter& operator=(const GlassPainter&) = delete;

    // Makes the buffer of the client area and sets where the preview's top-left pixel
    // lies. Called once, after the controls have their places; nothing is drawn before.
    void Place(QSize clientArea, QPoint previewTopLeft);

    // The painter the window model draws through.
    CellPainter& Cells() { return cells_; }
    const CellPainter& Cells() const { return cells_; }

    const QImage& Image() const { return image_; }

    // Whether some glass cell has not been drawn since the start or InvalidateShown(): the
    // image then does not show the whole glass.
    bool LacksCells() const;

    static QRect GlassArea() { return ToQRect(CellPainter::GlassArea()); }
    QRect PreviewArea() const { return ToQRect(cells_.PreviewArea()); }

    static QRect ToQRect(PixelRect rect) { return {rect.Left, rect.Top, rect.Width, rect.Height}; }

private:
    CellPainter cells_{};
    QImage image_;  // over cells_'s buffer
};

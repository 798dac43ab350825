#pragma once

#include "Game.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <QRgb>

#include <array>
#include <cstdint>

// Draws the glass and the next-figure preview into an off-screen image of the client
// area, which the window shows. It remembers what it last drew of the glass
// (ShownGlass), so that an engine repaint draws only the cells that changed. It reads
// the game and changes none of it; it draws no background and no frames.
class GlassPainter {
public:
    static constexpr int GlassLeft = 5;
    static constexpr int GlassTop = 6;
    static constexpr int GlassCellSide = 14;
    static constexpr int PreviewCellSide = 9;
    static constexpr int PreviewRows = 2;
    static constexpr int PreviewCols = 4;

    // Marks a glass cell that must be drawn anew; no CellColor has this value.
    static constexpr std::uint8_t NotShown = 255;

    // Screen colours of the cell colours 0 to 7, and white, which no cell holds.
    static constexpr std::array<QRgb, 9> Palette{
        qRgb(0, 0, 128),      // navy: an empty glass cell
        qRgb(192, 192, 192),  // silver
        qRgb(255, 0, 0),      // red
        qRgb(0, 255, 0),      // lime
        qRgb(0, 0, 255),      // blue
        qRgb(255, 0, 255),    // fuchsia
        qRgb(0, 255, 255),    // aqua
        qRgb(255, 255, 0),    // yellow
        qRgb(255, 255, 255),  // white
    };
    static constexpr QRgb DarkEdge = qRgb(128, 128, 128);
    static constexpr QRgb LightEdge = qRgb(255, 255, 255);
    static constexpr QRgb EmptyPreviewCell = qRgb(192, 192, 192);

    using ShownCells = std::array<std::uint8_t, GlassCellCount>;

    GlassPainter() { InvalidateShown(); }

    // Makes the image of the client area and sets where the preview's top-left pixel
    // lies. Called once, after the controls have their places; nothing is drawn before.
    void Place(QSize clientArea, QPoint previewTopLeft);

    // Draws the preview and, with FullRepaint set, every glass cell; otherwise only the
    // glass cells that differ from ShownGlass. ShownGlass then equals the glass.
    void FormPaint(const GameState& state);

    // FormPaint with FullRepaint cleared: the engine's repaint of what changed.
    void GlassChanged(const GameState& state);

    // The next paint of either kind draws every glass cell. Draws nothing itself.
    void InvalidateShown() {
        ShownGlass_.fill(NotShown);
        shownPreview_ = {};
    }

    const QImage& Image() const { return image_; }
    const ShownCells& ShownGlass() const { return ShownGlass_; }

    // How many glass cells the last FormPaint drew.
    int DrawnGlassCells() const { return drawnCells_; }

    // What the last FormPaint changed in the image: the drawn glass cells, and the
    // preview when it shows another figure than before. Empty when nothing changed.
    QRegion ChangedArea() const;

    static QRect GlassArea();
    QRect PreviewArea() const;
    static QRect GlassCell(int r, int c);
    QRect PreviewCell(int i, int j) const;

private:
    void DrawGlass(const Glass& glass);
    void DrawPreview(std::uint8_t kind, std::uint8_t color);
    void DrawFilledCell(QRect cell, QRgb fill);
    void FillRect(QRect area, QRgb color);

    QImage image_;
    ShownCells ShownGlass_{};
    std::uint8_t FullRepaint_{1};
    QPoint previewOrigin_{};
    // The figure the preview showed before the last FormPaint; kind and colour 0 mark a
    // preview not shown yet, since no next figure has colour 0.
    struct ShownFigure {
        std::uint8_t kind{};
        std::uint8_t color{};
        bool operator==(const ShownFigure&) const = default;
    };
    ShownFigure shownPreview_{};
    bool previewChanged_{};
    int drawnCells_{};
    QRect drawnArea_{};
};

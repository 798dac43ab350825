#pragma once

// What the window tests share: the program with its controls found by what they do,
// the colours and places of the cells as a player sees them, a pixel-for-pixel check of
// one drawn cell, the window states as text, the check that a test left no window
// behind, and seeds chosen by their first figure.

#include "ControlNames.h"
#include "Game.h"
#include "NullHost.h"
#include "Painter.h"
#include "Program.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <cstdint>

inline constexpr QRgb Navy = qRgb(0, 0, 128);
inline constexpr QRgb Silver = qRgb(192, 192, 192);
inline constexpr QRgb Grey = qRgb(128, 128, 128);
inline constexpr QRgb White = qRgb(255, 255, 255);
inline constexpr std::array<QRgb, 8> CellColors{
    Navy,           Silver,          qRgb(255, 0, 0),   qRgb(0, 255, 0),
    qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 0)};

Q_DECLARE_METATYPE(WindowButton)

// The program's two windows as main() makes them, driven by the names of the controls.
struct TestProgram : TProgram {
    using TProgram::TProgram;

    QToolButton* Button(WindowButton control) { return Form1.findChild<QToolButton*>(ObjectName(control)); }
    QLabel* Label(WindowLabel readOut) { return Form1.findChild<QLabel*>(ObjectName(readOut)); }
    QTimer* Timer1() { return Form1.findChild<QTimer*>("Timer1"); }
    void Click(WindowButton control) { QTest::mouseClick(Button(control), Qt::LeftButton); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Form1.windowHandle(), Qt::Key(key), modifiers);
    }
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i) Form1.Timer1Timer();
    }

    // Shows the main window and waits until it has the keyboard.
    bool Show() {
        Form1.show();
        Form1.activateWindow();
        return QTest::qWaitForWindowActive(&Form1);
    }

    // What the window system has on the screen for the window, as last flushed.
    QImage Screen() { return Form1.screen()->grabWindow(Form1.winId()).toImage(); }

    // The timer and which buttons are enabled, in the words of the states below.
    QString WindowState() {
        const auto on = [this](WindowButton control) { return QString(Button(control)->isEnabled() ? "1" : "0"); };
        return QString("timer %1, start %2, pause %3, reset %4, small %5, help %6, close %7")
            .arg(Timer1()->isActive() ? "on" : "off", on(WindowButton::Start), on(WindowButton::Pause),
                 on(WindowButton::Reset),
                 on(WindowButton::MoveLeft) + on(WindowButton::Rotate) + on(WindowButton::MoveRight) + on(WindowButton::Put),
                 on(WindowButton::Help), on(WindowButton::Close));
    }
};

// The window's three states, as TestProgram::WindowState() writes them.
inline const QString Idle = "timer off, start 1, pause 0, reset 0, small 0000, help 1, close 1";
inline const QString Running = "timer on, start 0, pause 1, reset 1, small 1111, help 1, close 1";
inline const QString Paused = "timer off, start 0, pause 1, reset 0, small 0000, help 1, close 1";

inline int GlassLeft(int c) { return 5 + 14 * (c - 1); }
inline int GlassTop(int r) { return 6 + 14 * (r - 1); }
inline int PreviewLeft(int j) { return 171 + 9 * (j - 1); }
inline int PreviewTop(int i) { return 100 + 9 * (i - 1); }

// The pixel (x, y) of a cell drawn in the square `cell` at scale 1: a filled cell has grey
// left and bottom edges and white top and right ones, each corner going to the edge that
// runs towards it clockwise; an empty cell is all `fill`.
inline QRgb CellPixel(QRect cell, QPoint p, QRgb fill, bool filled) {
    if (!filled) return fill;
    const bool leftEdge = p.x() == cell.left() && p.y() < cell.bottom();
    const bool bottomEdge = p.y() == cell.bottom() && p.x() < cell.right();
    const bool rightEdge = p.x() == cell.right() && p.y() > cell.top();
    const bool topEdge = p.y() == cell.top() && p.x() > cell.left();
    if (leftEdge || bottomEdge) return Grey;
    if (rightEdge || topEdge) return White;
    return fill;
}

// Where the square of side `side` at (left, top) differs from a cell in `fill`, filled or
// empty (CellPixel). Empty when it does not differ.
inline QString CellMismatch(const QImage& image, int left, int top, int side, QRgb fill,
                            bool filled) {
    const QRect cell(left, top, side, side);
    for (int y = top; y < top + side; ++y) {
        for (int x = left; x < left + side; ++x) {
            const QRgb expected = CellPixel(cell, {x, y}, fill, filled);
            const QRgb actual = image.pixel(x, y) | 0xff000000u;
            if (actual != expected)
                return QString("pixel (%1, %2) is %3, not %4")
                    .arg(x).arg(y).arg(actual, 8, 16).arg(expected, 8, 16);
        }
    }
    return {};
}

// Every glass cell shown in the colour that the glass holds; empty when it is.
QString GlassMismatch(const QImage& image, const Glass& glass) {
    for (int r = 1; r <= GlassRows; ++r) {
        for (int c = 1; c <= GlassCols; ++c) {
            const CellColor color = glass.Cell(r, c);
            const QString wrong = CellMismatch(image, GlassLeft(c), GlassTop(r), 14,
                                               CellColors[color], color != EmptyCell);
            if (!wrong.isEmpty()) return QString("cell (%1, %2): %3").arg(r).arg(c).arg(wrong);
        }
    }
    return {};
}

// Where the screen differs from what the painter says it has drawn of glass cell (r, c).
QString ShownCellMismatch(const QImage& screen, const GlassPainter& painter, int r, int c) {
    const std::uint8_t color = painter.ShownGlass()[Glass::Index(r, c)];
    if (color > ColorCount) return QString("glass cell (%1, %2) was never drawn").arg(r).arg(c);
    const QString wrong =
        CellMismatch(screen, GlassLeft(c), GlassTop(r), 14, CellColors[color], color != EmptyCell);
    return wrong.isEmpty() ? wrong : QString("screen cell (%1, %2): %3").arg(r).arg(c).arg(wrong);
}

// The first seed from 1 up whose first next figure is of `kind`.
inline std::uint32_t SeedWhoseFirstFigureIs(std::uint8_t kind) {
    for (std::uint32_t seed = 1;; ++seed) {
        NullHost host;
        if (Game(host, seed).State().NextKind == kind) return seed;
    }
}

// The top-level windows still there once deleted ones are gone; empty when none is.
inline QString WindowsLeftOver() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList left;
    for (const QWidget* window : QApplication::topLevelWidgets())
        left << QString("%1 \"%2\"").arg(window->metaObject()->className(), window->windowTitle());
    return left.join(", ");
}

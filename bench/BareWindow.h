#pragma once

#include "CellPainter.h"
#include "Layout.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

constexpr QRect BareRect(PixelRect place) { return {place.Left, place.Top, place.Width, place.Height}; }

// The yardstick the game's window is measured against: a plain window of the game's
// client size that paints a navy rectangle where the glass is. A Left or Right key
// repaints one glass cell, in white and navy by turns, the least a key could cost.
class BareWindow : public QWidget {
public:
    static constexpr QSize ClientSize{MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight};
    static constexpr QRect Glass = BareRect(CellPainter::GlassArea());
    static constexpr QRect Cell = BareRect(CellPainter::GlassCell(1, 5));

    BareWindow() {
        setWindowTitle(QStringLiteral("Bare"));
        setFixedSize(ClientSize);
    }

    int Presses() const { return presses_; }
    bool CellLit() const { return lit_; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() != Qt::Key_Left && event->key() != Qt::Key_Right) return;
        ++presses_;
        lit_ = !lit_;
        repaint(Cell);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(Glass, QColor(0, 0, 128));
        if (lit_) painter.fillRect(Cell, Qt::white);
    }

private:
    int presses_{};
    bool lit_{};
};

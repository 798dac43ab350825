#pragma once

#include "CellPainter.h"
#include "Layout.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <QWidget>

constexpr QRect BareRect(PixelRect place) { return {place.Left, place.Top, place.Width, place.Height}; }

// The yardstick the game's window is measured against: a plain window of the game's
// client size that paints a navy rectangle where the glass is. A Left or Right key
// repaints one glass cell, in white and navy by turns, the least a key could cost; a
// step of a figure repaints eight, the four it leaves and the four it enters, in one paint.
class BareWindow : public QWidget {
public:
    static constexpr QSize ClientSize{MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight};
    static constexpr QRect Glass = BareRect(CellPainter::GlassArea());
    static constexpr QRect Cell = BareRect(CellPainter::GlassCell(1, 5));

    BareWindow() {
        setWindowTitle(QStringLiteral("Bare"));
        setFixedSize(ClientSize);
    }

    // The figure's four cells in the top row move a row down and back by turns: the eight
    // cells of both rows are repainted at once.
    void StepFigure() {
        ++steps_;
        lit_ = !lit_;
        QRegion cells;
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 2; ++row) cells += Cell.translated(column * Cell.width(), row * Cell.height());
        repaint(cells);
    }

    // One line of text beside the glass, as a start-up's yardstick shows: a window with
    // text pays for the fonts as it starts.
    void ShowLine(const QString& text) { line_ = text; }

    int Presses() const { return presses_; }
    int Steps() const { return steps_; }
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
        if (!line_.isEmpty()) painter.drawText(Glass.right() + 8, Glass.top() + 16, line_);
    }

private:
    int presses_{};
    int steps_{};
    bool lit_{};
    QString line_{};
};

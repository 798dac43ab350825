#pragma once

// The few component kinds the windows are made of, on Qt Widgets: a frame, a label and
// a push button that never takes the keyboard focus.

#include <QLabel>
#include <QToolButton>
#include <QWidget>

// A 1-pixel rectangular outline in the style's shadow and highlight colours. Lowered:
// shadow on the top and left edges, highlight on the bottom and right; raised: the reverse.
// It takes no input.
class TBevel : public QWidget {
public:
    enum class Style { Lowered, Raised };

    TBevel(QWidget* parent, QRect geometry, Style style = Style::Lowered);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style style_;
};

// Plain left-aligned text on the window's background, sized to fit its text.
class TLabel : public QLabel {
public:
    TLabel(QWidget* parent, QPoint topLeft, const QString& caption);

    void SetCaption(const QString& caption);

    // Bold and black at its own pixel height, refitted to its text.
    void SetHeading(int pixelSize);
};

// A raised push button that never takes the keyboard focus, so a click leaves the keys
// with its window. It shows its glyph left of its caption; "&" in the caption marks the
// access key, typed with Alt. A screen reader reads the caption, or the hint when there
// is no caption.
class TSpeedButton : public QToolButton {
public:
    TSpeedButton(QWidget* parent, QRect geometry, const QString& caption, const QString& hint);

    // A button without a caption shows its glyph alone.
    void SetGlyph(const QIcon& glyph, int side);

protected:
    bool event(QEvent* event) override;
};

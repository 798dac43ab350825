#pragma once

// The few component kinds the windows are made of, on Qt Widgets: a frame, a label and
// a push button that never takes the keyboard focus. Their window draws every pixel but
// the text from the model's buffer; the widgets hold the places, names, input and text.

#include "BufferFace.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <optional>

// A frame's place and name. Its window's buffer shows its edges; it takes no input.
class TBevel : public QWidget {
public:
    TBevel(QWidget* parent, QRect geometry);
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
// with its window. It shows its face from its window's buffer, and its caption over it;
// "&" in the caption marks the access key, typed with Alt. A screen reader reads the
// caption, or the hint when there is no caption.
class TSpeedButton : public QToolButton {
public:
    TSpeedButton(QWidget* parent, QRect geometry, const QString& caption, const QString& hint);

    void SetFace(const QImage& window, BufferFace::PaintLook paint, std::optional<int> captionLeft);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<BufferFace> face_;
};

// A dialog's push button, which takes the focus, showing its face from its window's
// buffer and its caption over it.
class TBitBtn : public QPushButton {
public:
    TBitBtn(QWidget* parent, QRect geometry, const QString& caption, BufferFace face);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BufferFace face_;
};

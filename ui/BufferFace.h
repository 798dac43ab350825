#pragma once

#include "WindowPainter.h"

#include <QAbstractButton>
#include <QImage>

#include <functional>
#include <optional>
#include <utility>

// What a button of either window shows: its part of its window's buffer, which the
// model's painter draws in the look the button has now (up, down or disabled), and its
// caption over it, its access key underlined where the style underlines them. The
// buffer is shown enlarged by the screen's whole factor, in whole blocks.
class BufferFace {
public:
    using PaintLook = std::function<void(ButtonLook)>;

    // Without `captionLeft` the caption stands in the middle; with it, from that column.
    BufferFace(const QImage& window, PaintLook paint, std::optional<int> captionLeft)
        : window_(window), paint_(std::move(paint)), captionLeft_(captionLeft) {}

    void Show(QAbstractButton& button);

private:
    const QImage& window_;
    PaintLook paint_;
    std::optional<int> captionLeft_;
    ButtonLook painted_{ButtonLook::Count};
};

/*
 * Draws a button as its cut of the window's buffer, repainted only when the look changes, with the
 * caption drawn over it.
 */
#include "BufferFace.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

void BufferFace::Show(QAbstractButton& button) {
    const bool down = button.isDown();
    const ButtonLook look = LookOf(button.isEnabled(), down);
    // painted_ starts as Count, so the first call paints; it is set only after paint_ returns, so
    // a throw leaves the repaint due.
    if (look != painted_) {
        paint_(look);
        painted_ = look;
    }
    QPainter painter(&button);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // geometry() is in the parent's coordinates, so the parent's origin must match the buffer's.
    painter.drawImage(QPoint(0, 0), window_, button.geometry());

    QRect room = button.rect();
    int flags = Qt::AlignVCenter | Qt::TextShowMnemonic;
    if (captionLeft_) {
        room.setLeft(*captionLeft_);
        flags |= Qt::AlignLeft;
    } else {
        flags |= Qt::AlignHCenter;
    }
    if (down) room.translate(1, 1);
    QStyleOption option;
    option.initFrom(&button);
    // Hiding still strips the '&'; with neither flag it would be drawn literally.
    if (!button.style()->styleHint(QStyle::SH_UnderlineShortcut, &option, &button))
        flags = (flags & ~Qt::TextShowMnemonic) | Qt::TextHideMnemonic;
    button.style()->drawItemText(&painter, room, flags, button.palette(), button.isEnabled(), button.text(),
                                 QPalette::ButtonText);
}

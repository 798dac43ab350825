#include "Controls.h"

#include "Fonts.h"

#include <QEvent>
#include <QPainter>

TBevel::TBevel(QWidget* parent, QRect geometry, Style style) : QWidget(parent), style_(style) {
    setGeometry(geometry);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void TBevel::paintEvent(QPaintEvent*) {
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    const QColor topLeft = style_ == Style::Lowered ? shadow : highlight;
    const QColor bottomRight = style_ == Style::Lowered ? highlight : shadow;
    const int right = width() - 1;
    const int bottom = height() - 1;
    // The bottom-left corner goes to the top-left colour, the top-right one to the other.
    QPainter painter(this);
    painter.fillRect(0, 0, 1, height(), topLeft);
    painter.fillRect(0, 0, right, 1, topLeft);
    painter.fillRect(right, 0, 1, height(), bottomRight);
    painter.fillRect(1, bottom, right, 1, bottomRight);
}

TLabel::TLabel(QWidget* parent, QPoint topLeft, const QString& caption) : QLabel(parent) {
    move(topLeft);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(0, 0, 0, 0);
    setMargin(0);
    setIndent(0);
    SetCaption(caption);
}

void TLabel::SetCaption(const QString& caption) {
    setText(caption);
    adjustSize();
}

void TLabel::SetHeading(int pixelSize) {
    setFont(HeadingFont(pixelSize));
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    setPalette(black);
    adjustSize();
}

TSpeedButton::TSpeedButton(QWidget* parent, QRect geometry, const QString& caption,
                           const QString& hint)
    : QToolButton(parent) {
    setGeometry(geometry);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setText(caption);
    setToolTip(hint);
    // A screen reader names a button by what it shows: the caption, or for a glyph alone
    // the hint; a captioned button's hint then describes it.
    if (caption.isEmpty()) {
        setAccessibleName(hint);
    } else {
        setAccessibleName(QString(caption).remove(u'&'));
        setAccessibleDescription(hint);
    }
}

// An access key clicks at once, as the mouse does. Qt's own answer, a click 100 ms later,
// can land inside a modal window's loop, or on a button disabled in the meantime.
bool TSpeedButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        if (isEnabled()) click();
        return true;
    }
    return QToolButton::event(event);
}

void TSpeedButton::SetGlyph(const QIcon& glyph, int side) {
    setIcon(glyph);
    setIconSize({side, side});
    if (text().isEmpty()) setToolButtonStyle(Qt::ToolButtonIconOnly);
}

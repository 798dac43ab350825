#include "Controls.h"

#include "Fonts.h"

#include <QEvent>

#include <utility>

TBevel::TBevel(QWidget* parent, QRect geometry) : QWidget(parent) {
    setGeometry(geometry);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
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

void TSpeedButton::SetFace(const QImage& window, BufferFace::PaintLook paint, std::optional<int> captionLeft) {
    face_.emplace(window, std::move(paint), captionLeft);
}

void TSpeedButton::paintEvent(QPaintEvent* event) {
    if (face_)
        face_->Show(*this);
    else
        QToolButton::paintEvent(event);
}

TBitBtn::TBitBtn(QWidget* parent, QRect geometry, const QString& caption, BufferFace face)
    : QPushButton(caption, parent), face_(std::move(face)) {
    setGeometry(geometry);
}

void TBitBtn::paintEvent(QPaintEvent*) { face_.Show(*this); }

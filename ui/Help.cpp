#include "Help.h"

#include "ControlNames.h"
#include "Fonts.h"
#include "ScreenFollower.h"
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace {

// A text is drawn no smaller than this to fit its room.
constexpr int SmallestPixelSize = 8;

QRect At(std::size_t item) {
    const PixelRect place = HelpItems[item].Place;
    return {place.Left, place.Top, place.Width, place.Height};
}

bool IsText(HelpKind kind) { return kind == HelpKind::KeyName || kind == HelpKind::Description; }

// One past the last column that the item's text may take: the next text on its line
// leaves it a pixel, a frame that holds it its edge, and the window its own.
int RoomRight(std::size_t item) {
    const PixelRect label = HelpItems[item].Place;
    int right = HelpLayout.ClientWidth;
    for (const HelpItem& other : HelpItems) {
        const PixelRect place = other.Place;
        if (IsText(other.Kind) && place.Top == label.Top && place.Left > label.Left)
            right = std::min(right, place.Left - 1);
        const bool holds = place.Left <= label.Left && label.Left < place.Right() &&
                           place.Top <= label.Top && label.Top < place.Bottom();
        if (IsFrame(other.Kind) && holds) right = std::min(right, place.Right() - 1);
    }
    return right;
}

// Made for a font of the layout's width; a wider one standing in for it (DejaVu Sans for
// Liberation Sans, say) draws the text a pixel smaller at a time until it fits its room.
void FitInRoom(TLabel& label, int right) {
    QFont font = label.font();
    while (label.x() + label.width() > right && font.pixelSize() > SmallestPixelSize) {
        font.setPixelSize(font.pixelSize() - 1);
        label.setFont(font);
        label.adjustSize();
    }
}

}  // namespace

TFormHelp::TFormHelp(QWidget* parent) : QDialog(parent) {
    buffer_.Allocate(HelpLayout.ClientWidth, HelpLayout.ClientHeight, PixelFormat::Argb32);
    painter_.PaintHelpWindow(buffer_, ButtonLook::Up);
    image_ = QImage(reinterpret_cast<const uchar*>(buffer_.Pixels()), buffer_.Width(), buffer_.Height(),
                    static_cast<qsizetype>(buffer_.Width()) * 4, QImage::Format_RGB32);
    SetUpWindow();
    for (std::size_t item = 0; item < HelpItems.size(); ++item) {
        MakeControl(item)->setObjectName(ObjectName(HelpItems[item].Name));
    }
}

void TFormHelp::SetUpWindow() {
    setObjectName(ObjectName(HelpWindowName));
    setWindowTitle(Text(HelpTitle));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(HelpLayout.ClientWidth, HelpLayout.ClientHeight);
    setFont(WindowFont());
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Placed once: from then on the window stands wherever the player leaves it.
    move(HelpLayout.FirstFramePosition.X, HelpLayout.FirstFramePosition.Y);
}

QWidget* TFormHelp::MakeControl(std::size_t item) {
    switch (HelpItems[item].Kind) {
        case HelpKind::KeyName:
        case HelpKind::Description: return MakeLabel(item);
        case HelpKind::Credit: return MakeCredit(item);
        case HelpKind::LoweredFrame:
        case HelpKind::RaisedFrame: return new TBevel(this, At(item));
        case HelpKind::Picture: return MakePicture(item);
        case HelpKind::CancelButton: return MakeCancel(item);
        case HelpKind::Count: break;
    }
    return nullptr;
}

// A label made before the window had its font is refitted to its text.
TLabel* TFormHelp::MakeLabel(std::size_t item) {
    auto* label = new TLabel(this, At(item).topLeft(), Text(TextOf(item)));
    if (HelpItems[item].Kind == HelpKind::KeyName)
        label->SetHeading(HelpLayout.KeyNameHeight);
    else
        label->adjustSize();
    FitInRoom(*label, RoomRight(item));
    return label;
}

QLabel* TFormHelp::MakeCredit(std::size_t item) {
    auto* credit = new QLabel(Text(TextOf(item)), this);
    credit->setGeometry(At(item));
    credit->setAlignment(Qt::AlignCenter);
    return credit;
}

// The buffer shows the icon; the label keeps its place and name.
QLabel* TFormHelp::MakePicture(std::size_t item) {
    auto* picture = new QLabel(this);
    picture->setGeometry(At(item));
    return picture;
}

QPushButton* TFormHelp::MakeCancel(std::size_t item) {
    const QString caption = Text(HelpCancelFace.Caption);
    const QString hint = Text(HelpCancelFace.Hint);
    BufferFace face(
        image_, [this](ButtonLook look) { painter_.PaintHelpCancel(buffer_, look); },
        painter_.CaptionLeft(HelpCancelFace));
    auto* cancel = new TBitBtn(this, At(item), caption, std::move(face));
    cancel->setToolTip(hint);
    cancel->setAccessibleName(QString(caption).remove(u'&'));
    cancel->setAccessibleDescription(hint);
    cancel->setDefault(true);
    cancel->setFocus();
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return cancel;
}

// Nearest pixel: at a whole scale factor each buffer pixel becomes an exact square.
void TFormHelp::paintEvent(QPaintEvent* event) {
    QPainter screen(this);
    screen.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (const QRect& area : event->region()) screen.drawImage(area.topLeft(), image_, area);
}

void TFormHelp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The player may drag it onto a monitor of another ratio, as the main window.
    ScreenFollower::Follow(*this);
    activateWindow();
}

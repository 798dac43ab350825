#include "Help.h"

#include "Fonts.h"
#include "Glyphs.h"

#include <QStyle>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// A text is drawn no smaller than this to fit its room.
constexpr int SmallestPixelSize = 8;

bool IsFrame(HelpKind kind) { return kind == HelpKind::LoweredFrame || kind == HelpKind::RaisedFrame; }
bool IsText(HelpKind kind) { return kind == HelpKind::KeyName || kind == HelpKind::Description; }

// One past the last column that the label's text may take: the next text on its line
// leaves it a pixel, a frame that holds it its edge, and the window its own.
int RoomRight(HelpControl control) {
    const PixelRect label = HelpLayout.Item(control).Place;
    int right = HelpLayout.ClientWidth;
    for (const HelpItem& other : HelpLayout.Items) {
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
    SetUpWindow();
    SetUpControls();
    SetUpCancel();
    NameControls();
}

void TFormHelp::SetUpWindow() {
    setWindowTitle(Text(HelpTitle));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(HelpLayout.ClientWidth, HelpLayout.ClientHeight);
    setFont(WindowFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    // Placed once: from then on the window stands wherever the player leaves it.
    move(HelpLayout.FirstFramePosition.X, HelpLayout.FirstFramePosition.Y);
}

void TFormHelp::SetUpControls() {
    const std::initializer_list<std::pair<TLabel*, HelpControl>> labels{
        {&Label1, HelpControl::Label1}, {&Label2, HelpControl::Label2},
        {&Label3, HelpControl::Label3}, {&Label4, HelpControl::Label4},
        {&Label5, HelpControl::Label5}, {&Label6, HelpControl::Label6},
        {&Label7, HelpControl::Label7}, {&Label8, HelpControl::Label8},
    };
    // The labels were sized before the window had its font.
    for (const auto& [label, control] : labels) {
        if (HelpLayout.Item(control).Kind == HelpKind::KeyName)
            label->SetHeading(HelpLayout.KeyNameHeight);
        else
            label->adjustSize();
        FitInRoom(*label, RoomRight(control));
    }

    Label9.setGeometry(At(HelpControl::Label9));
    Label9.setAlignment(Qt::AlignCenter);
    Label9.setText(Caption(HelpControl::Label9));

    Image1.setGeometry(At(HelpControl::Image1));
    ShowIcon();
}

void TFormHelp::SetUpCancel() {
    const QString caption = Text(HelpCancelFace.Caption);
    const QString hint = Text(HelpCancelFace.Hint);
    BitBtn1.setGeometry(At(HelpControl::BitBtn1));
    BitBtn1.setText(caption);
    // The Close button's X: a theme's cancel icon would cost a search of the icon folders.
    if (HelpCancelFace.Picture) BitBtn1.setIcon(GlyphIcon(*HelpCancelFace.Picture));
    BitBtn1.setToolTip(hint);
    BitBtn1.setAccessibleName(QString(caption).remove(u'&'));
    BitBtn1.setAccessibleDescription(hint);
    BitBtn1.setDefault(true);
    BitBtn1.setFocus();
    connect(&BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

// The label would smooth a picture made for another scale; the icon makes it in whole
// blocks for the screen the window stands on now.
void TFormHelp::ShowIcon() {
    Image1.setPixmap(ProgramIcon().pixmap(Image1.size(), devicePixelRatioF()));
}

void TFormHelp::showEvent(QShowEvent* event) {
    ShowIcon();
    QDialog::showEvent(event);
    activateWindow();
}

void TFormHelp::NameControls() {
    const std::initializer_list<std::pair<QObject*, const char*>> names{
        {&Label1, "Label1"}, {&Label2, "Label2"}, {&Label3, "Label3"}, {&Label4, "Label4"},
        {&Label5, "Label5"}, {&Label6, "Label6"}, {&Label7, "Label7"}, {&Label8, "Label8"},
        {&Bevel1, "Bevel1"}, {&Label9, "Label9"}, {&Bevel2, "Bevel2"}, {&Image1, "Image1"},
        {&Bevel3, "Bevel3"}, {&BitBtn1, "BitBtn1"},
    };
    ::NameControls(*this, "FormHelp", names);
}

#include "Help.h"

#include "Fonts.h"
#include "Glyphs.h"

#include <QStyle>

#include <initializer_list>
#include <utility>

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

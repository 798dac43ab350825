#include "Help.h"

#include "Fonts.h"
#include "Glyphs.h"

#include <QStyle>

#include <initializer_list>
#include <utility>

namespace {

constexpr QSize ClientSize{280, 125};
constexpr QPoint FirstFramePosition{319, 107};

constexpr int KeyNameHeight = 9;

}  // namespace

TFormHelp::TFormHelp(QWidget* parent) : QDialog(parent) {
    SetUpWindow();
    SetUpControls();
    NameControls();
}

void TFormHelp::SetUpWindow() {
    setWindowTitle(QStringLiteral("Help"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientSize);
    setFont(WindowFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    // Placed once: from then on the window stands wherever the player leaves it.
    move(FirstFramePosition);
}

void TFormHelp::SetUpControls() {
    // The labels were sized before the window had its font.
    for (TLabel* keyName : {&Label1, &Label2, &Label3, &Label4}) keyName->SetHeading(KeyNameHeight);
    for (TLabel* description : {&Label5, &Label6, &Label7, &Label8}) description->adjustSize();

    Label9.setGeometry(6, 69, 268, 17);
    Label9.setAlignment(Qt::AlignCenter);
    Label9.setText(QStringLiteral("Falquin: stack the figures, fill the rows"));

    Image1.setGeometry(16, 20, 32, 32);
    ShowIcon();

    BitBtn1.setGeometry(104, 98, 69, 23);
    BitBtn1.setText(QStringLiteral("&Cancel"));
    // The Close button's X: a theme's cancel icon would cost a search of the icon folders.
    BitBtn1.setIcon(GlyphIcon(Glyph::Close));
    BitBtn1.setToolTip(QStringLiteral("Close help"));
    BitBtn1.setAccessibleName(QStringLiteral("Cancel"));
    BitBtn1.setAccessibleDescription(QStringLiteral("Close help"));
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

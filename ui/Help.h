#pragma once

#include "Controls.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

// The help window: a fixed dialog that lists the keys. It is created hidden at start-up
// and only shown and hidden afterwards, so it stands where the player last left it.
class TFormHelp : public QDialog {
public:
    explicit TFormHelp(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SetUpWindow();
    void SetUpControls();
    void NameControls();
    void ShowIcon();

    TLabel Label1{this, {60, 8}, QStringLiteral("Left Arrow")};
    TLabel Label2{this, {60, 21}, QStringLiteral("Right Arrow")};
    TLabel Label3{this, {60, 34}, QStringLiteral("Down Arrow or Space")};
    TLabel Label4{this, {60, 48}, QStringLiteral("Up Arrow")};
    TLabel Label5{this, {189, 8}, QStringLiteral("move figure left")};
    TLabel Label6{this, {189, 21}, QStringLiteral("move figure right")};
    TLabel Label7{this, {189, 34}, QStringLiteral("put figure")};
    TLabel Label8{this, {189, 48}, QStringLiteral("rotate figure")};
    TBevel Bevel1{this, {2, 2, 275, 64}, TBevel::Style::Lowered};
    QLabel Label9{this};
    TBevel Bevel2{this, {2, 69, 275, 23}, TBevel::Style::Lowered};
    QLabel Image1{this};
    TBevel Bevel3{this, {10, 13, 40, 41}, TBevel::Style::Raised};
    QPushButton BitBtn1{this};
};

#pragma once

#include "Controls.h"
#include "HelpLayout.h"
#include "Texts.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <string_view>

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
    void SetUpCancel();
    void NameControls();
    void ShowIcon();

    // The controls keep the names of the window's design; each stands where the model's
    // help layout puts it and shows the model's text.
    static QRect At(HelpControl control) {
        const PixelRect place = HelpLayout.Item(control).Place;
        return {place.Left, place.Top, place.Width, place.Height};
    }
    static QString Text(std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    static QPoint TopLeftOf(HelpControl control) { return At(control).topLeft(); }
    static QString Caption(HelpControl control) { return Text(TextOf(control)); }
    static TBevel::Style StyleOf(HelpControl control) {
        return HelpLayout.Item(control).Kind == HelpKind::RaisedFrame ? TBevel::Style::Raised
                                                                      : TBevel::Style::Lowered;
    }

    TLabel Label1{this, TopLeftOf(HelpControl::Label1), Caption(HelpControl::Label1)};
    TLabel Label2{this, TopLeftOf(HelpControl::Label2), Caption(HelpControl::Label2)};
    TLabel Label3{this, TopLeftOf(HelpControl::Label3), Caption(HelpControl::Label3)};
    TLabel Label4{this, TopLeftOf(HelpControl::Label4), Caption(HelpControl::Label4)};
    TLabel Label5{this, TopLeftOf(HelpControl::Label5), Caption(HelpControl::Label5)};
    TLabel Label6{this, TopLeftOf(HelpControl::Label6), Caption(HelpControl::Label6)};
    TLabel Label7{this, TopLeftOf(HelpControl::Label7), Caption(HelpControl::Label7)};
    TLabel Label8{this, TopLeftOf(HelpControl::Label8), Caption(HelpControl::Label8)};
    TBevel Bevel1{this, At(HelpControl::Bevel1), StyleOf(HelpControl::Bevel1)};
    QLabel Label9{this};
    TBevel Bevel2{this, At(HelpControl::Bevel2), StyleOf(HelpControl::Bevel2)};
    QLabel Image1{this};
    TBevel Bevel3{this, At(HelpControl::Bevel3), StyleOf(HelpControl::Bevel3)};
    QPushButton BitBtn1{this};
};

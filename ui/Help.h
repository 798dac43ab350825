#pragma once

#include "Controls.h"
#include "HelpLayout.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <cstddef>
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
    QWidget* MakeControl(std::size_t item);
    TLabel* MakeLabel(std::size_t item);
    QLabel* MakeCredit(std::size_t item);
    QLabel* MakePicture(std::size_t item);
    QPushButton* MakeCancel(std::size_t item);
    void ShowIcon();

    static QString Text(std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    // One control, a child of this window, for each row of the model's HelpItems, made in
    // their order, each standing where the row puts it, keeping its name and showing its
    // text. The picture is drawn anew for each showing.
    QLabel* picture_{};
};

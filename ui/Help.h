#pragma once

#include "Controls.h"
#include "HelpLayout.h"
#include "PixelBuffer.h"
#include "WindowPainter.h"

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

    // The buffer's image: every pixel the window shows but its text.
    const QImage& Image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetUpWindow();
    QWidget* MakeControl(std::size_t item);
    TLabel* MakeLabel(std::size_t item);
    QLabel* MakeCredit(std::size_t item);
    QLabel* MakePicture(std::size_t item);
    QPushButton* MakeCancel(std::size_t item);

    static QString Text(std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    // One control, a child of this window, for each row of the model's HelpItems, made in
    // their order, each standing where the row puts it, keeping its name and showing its
    // text. Every pixel but the text comes from the buffer, which the model's painter draws.
    WindowPainter painter_{};
    PixelBuffer buffer_{};
    QImage image_{};  // over buffer_
};

#pragma once

#include "Controls.h"
#include "Game.h"
#include "Painter.h"
#include "WindowFrontEnd.h"
#include "Layout.h"
#include "Texts.h"
#include "WindowModel.h"
#include "WindowPainter.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class TFormHelp;

// The main window: the glass on the left, the buttons, the preview and the read-outs on
// the right. It is the Qt front end of the window model, which holds the window's rules:
// it passes keys, clicks, timer events and paints to the model, and shows what the model
// asks for. Its modal windows block, in nested event loops.
class TForm1 : public QWidget, private WindowFrontEnd {
    Q_OBJECT

public:
    // Without a seed the game's generator is seeded from the clock.
    explicit TForm1(std::optional<std::uint32_t> seed = std::nullopt, QWidget* parent = nullptr);

    // The help window that SpeedButton9 shows; it is created after this window.
    void SetFormHelp(TFormHelp* help) { FormHelp = help; }

    const GameState& State() const { return model_->State(); }
    const GlassPainter& Painter() const { return painter_; }

    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void FormPaint();
    void Timer1Timer();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(std::optional<std::uint32_t> seed);
    void SetUpWindow();
    void SetUpControls();
    QWidget* MakeControl(Control control);
    TSpeedButton* MakeButton(Button button);
    TLabel* MakeReadout(Readout readout);
    TLabel* MakeHeading(Readout readout);
    void LayOut();
    void TakeKeyboardBack();
    void RunModal(QDialog& dialog, const std::function<void()>& closed);

    void ShowEnabled(const ButtonsEnabled& enabled) override;
    void SetTimerRunning(bool on) override;
    void SetTimerInterval(std::uint16_t ms) override;
    void SetReadout(Readout readout, std::string_view text) override;
    void AskClose() override;
    void ShowGameOverNotice() override;
    void ShowHelp() override;
    void EndProgram() override;
    void ShowDrawn(PixelRect glassCells, PixelRect preview) override;

    // Each control, a child of this window, stands where the model's layout table puts it
    // and keeps the name the model gives it; they are made in the order of Control, from
    // the model's tables. The buttons and the read-outs are kept by what they are.
    static QRect At(Control control) { return GlassPainter::ToQRect(MainWindowLayout.Place(control)); }
    static QString Text(std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    EnumTable<Button, TSpeedButton*> buttons_{};
    EnumTable<Readout, TLabel*> readouts_{};
    QTimer Timer1{this};  // the tick timer

    TFormHelp* FormHelp{};
    GlassPainter painter_{};
    WindowPainter windowPainter_{};
    std::optional<WindowModel> model_{};
    bool centred_{};
    QPoint origin_{};  // where the layout's top left stands in the client area
};

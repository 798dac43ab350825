#pragma once

#include "Controls.h"
#include "Game.h"
#include "Painter.h"
#include "WindowFrontEnd.h"
#include "Layout.h"
#include "Texts.h"
#include "WindowModel.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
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
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate(std::optional<std::uint32_t> seed);
    void SetUpWindow();
    void SetUpControls();
    void NameControls();
    void ConnectHandlers();
    void LayOut();
    std::array<TSpeedButton*, ButtonCount> Buttons();

    void ShowEnabled(const ButtonsEnabled& enabled) override;
    void SetTimerRunning(bool on) override;
    void SetTimerInterval(std::uint16_t ms) override;
    void SetReadout(Readout readout, std::string_view text) override;
    void AskClose() override;
    void ShowGameOverNotice() override;
    void ShowHelp() override;
    void EndProgram() override;
    void ShowDrawn(PixelRect glassCells, PixelRect preview) override;

    // The controls keep the names of the window's design, so that the two read side by
    // side; each stands where the model's layout table puts it.
    static QRect At(Control control) { return GlassPainter::ToQRect(MainWindowLayout.Place(control)); }
    static QPoint TopLeftOf(Control control) { return At(control).topLeft(); }
    static QString Text(std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    static TSpeedButton::Design DesignOf(Button button) {
        return {At(ControlOf(button)), Text(FaceOf(button).Caption), Text(FaceOf(button).Hint)};
    }

    TLabel Label1{this, TopLeftOf(Control::Label1), Text(LevelHeading)};
    TLabel Label2{this, TopLeftOf(Control::Label2), Text(ScoreHeading)};
    TLabel Label3{this, TopLeftOf(Control::Label3), ""};  // the level read-out
    TLabel Label4{this, TopLeftOf(Control::Label4), ""};  // the score read-out
    TBevel Bevel3{this, At(Control::Bevel3)};  // the glass frame
    TSpeedButton SpeedButton1{this, DesignOf(Button::SpeedButton1)};  // move left
    TSpeedButton SpeedButton2{this, DesignOf(Button::SpeedButton2)};  // rotate
    TSpeedButton SpeedButton3{this, DesignOf(Button::SpeedButton3)};  // move right
    TSpeedButton SpeedButton4{this, DesignOf(Button::SpeedButton4)};  // one row down
    TSpeedButton SpeedButton5{this, DesignOf(Button::SpeedButton5)};  // Start
    TSpeedButton SpeedButton6{this, DesignOf(Button::SpeedButton6)};  // Pause
    TSpeedButton SpeedButton7{this, DesignOf(Button::SpeedButton7)};  // Reset
    TSpeedButton SpeedButton8{this, DesignOf(Button::SpeedButton8)};  // Close
    TBevel Bevel1{this, At(Control::Bevel1)};  // the level read-out's frame
    TBevel Bevel2{this, At(Control::Bevel2)};  // the score read-out's frame
    TSpeedButton SpeedButton9{this, DesignOf(Button::SpeedButton9)};  // Help
    TBevel Bevel4{this, At(Control::Bevel4)};  // the preview frame
    QTimer Timer1{this};  // the tick timer

    TFormHelp* FormHelp{};
    GlassPainter painter_{};
    std::optional<WindowModel> model_{};
    bool centred_{};
};

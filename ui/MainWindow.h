#pragma once

#include "Controls.h"
#include "Game.h"
#include "Painter.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <optional>

class TFormHelp;

// The main window: the glass on the left, the buttons, the preview and the read-outs on
// the right. It holds no game rules: it turns keys, clicks and timer events into engine
// calls, and has the painter draw what the engine holds.
class TForm1 : public QWidget, private GameHost {
    Q_OBJECT

public:
    // Without a seed the game's generator is seeded from the clock.
    explicit TForm1(std::optional<std::uint32_t> seed = std::nullopt, QWidget* parent = nullptr);

    // The help window that SpeedButton9 shows; it is created after this window.
    void SetFormHelp(TFormHelp* help) { FormHelp = help; }

    const GameState& State() const { return game_->State(); }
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
    void SetTimerEnabled(bool on);
    void SetMovementButtonsEnabled(bool on);
    void ShowDrawn();

    void GlassChanged() override;
    void InvalidateShown() override;
    void ShowGameOver() override;
    void EnterIdle() override;
    void EnableTimer(bool on) override;
    void SetTickInterval(std::uint16_t ms) override;

    TLabel Label1{this, {0, 171}, "Level"};
    TLabel Label2{this, {0, 206}, "Score"};
    TLabel Label3{this, {0, 188}, ""};
    TLabel Label4{this, {0, 223}, ""};
    TBevel Bevel3{this, {}};
    TSpeedButton SpeedButton1{this, {0, 126, 21, 21}, "", "Move left"};
    TSpeedButton SpeedButton2{this, {0, 126, 21, 21}, "", "Rotate"};
    TSpeedButton SpeedButton3{this, {0, 126, 21, 21}, "", "Move right"};
    TSpeedButton SpeedButton4{this, {0, 148, 21, 21}, "", "Put"};
    TSpeedButton SpeedButton5{this, {0, 4, 62, 20}, "&Start", "Start game"};
    TSpeedButton SpeedButton6{this, {0, 26, 62, 21}, "&Pause", "Pause game"};
    TSpeedButton SpeedButton7{this, {0, 49, 62, 20}, "&Reset", "Reset game"};
    TSpeedButton SpeedButton8{this, {0, 247, 62, 21}, "&Close", "Exit program"};
    TBevel Bevel1{this, {0, 185, 62, 18}};
    TBevel Bevel2{this, {0, 220, 62, 17}};
    TSpeedButton SpeedButton9{this, {0, 72, 62, 20}, "&Help", "Show help"};
    TBevel Bevel4{this, {}};
    QTimer Timer1{this};

    TFormHelp* FormHelp{};
    GlassPainter painter_{};
    std::optional<Game> game_{};
    bool TickBusy{};
    bool KeyBusy{};
    bool Centred{};
};

#include "MainWindow.h"

#include "DesktopCentre.h"
#include "Fonts.h"
#include "Glyphs.h"
#include "Help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace {

struct KeyCommand {
    Qt::Key key;
    void (Game::*command)();
};

constexpr std::array<KeyCommand, 5> KeyCommands{{
    {Qt::Key_Space, &Game::DropFigure},
    {Qt::Key_Left, &Game::MoveLeft},
    {Qt::Key_Up, &Game::TurnFigure},
    {Qt::Key_Right, &Game::MoveRight},
    {Qt::Key_Down, &Game::StepDown},
}};

constexpr int HeadingHeight = 12;

void SetLeft(QWidget& control, int left) { control.move(left, control.y()); }

// A read-out is named for what it counts; a screen reader hears its value as the
// description, which announces each change.
void ShowReadout(TLabel& readout, int value) {
    readout.SetCaption(QString::number(value));
    readout.setAccessibleDescription(readout.text());
}

void RefreshReadout(TLabel& readout, int value) {
    if (readout.text().toInt() != value) ShowReadout(readout, value);
}

}  // namespace

TForm1::TForm1(std::optional<std::uint32_t> seed, QWidget* parent) : QWidget(parent) {
    SetUpWindow();
    SetUpControls();
    NameControls();
    ConnectHandlers();
    FormCreate(seed);
}

void TForm1::SetUpWindow() {
    setWindowTitle(QStringLiteral("Falquin"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(ProgramIcon());
    setFont(WindowFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    // No control takes the focus, so the keys always come to the window itself.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
}

void TForm1::SetUpControls() {
    for (TLabel* heading : {&Label1, &Label2}) heading->SetHeading(HeadingHeight);

    struct ButtonGlyph {
        TSpeedButton* button;
        Glyph glyph;
        int side;
    };
    const std::initializer_list<ButtonGlyph> glyphs{
        {&SpeedButton1, Glyph::Left, 16},  {&SpeedButton2, Glyph::Rotate, 18},
        {&SpeedButton3, Glyph::Right, 16}, {&SpeedButton4, Glyph::Down, 16},
        {&SpeedButton5, Glyph::Start, 18}, {&SpeedButton8, Glyph::Close, 18},
        {&SpeedButton9, Glyph::Help, 18},
    };
    for (const ButtonGlyph& each : glyphs) each.button->SetGlyph(GlyphIcon(each.glyph), each.side);
    for (TSpeedButton* idle : {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4,
                               &SpeedButton6, &SpeedButton7})
        idle->setEnabled(false);
    Label3.setAccessibleName(QStringLiteral("Level"));
    Label4.setAccessibleName(QStringLiteral("Score"));
    Timer1.setTimerType(Qt::PreciseTimer);
}

void TForm1::NameControls() {
    const std::initializer_list<std::pair<QObject*, const char*>> names{
        {&Label1, "Label1"},   {&Label2, "Label2"},   {&Label3, "Label3"},
        {&Label4, "Label4"},   {&Bevel1, "Bevel1"},   {&Bevel2, "Bevel2"},
        {&Bevel3, "Bevel3"},   {&Bevel4, "Bevel4"},   {&Timer1, "Timer1"},
        {&SpeedButton1, "SpeedButton1"}, {&SpeedButton2, "SpeedButton2"},
        {&SpeedButton3, "SpeedButton3"}, {&SpeedButton4, "SpeedButton4"},
        {&SpeedButton5, "SpeedButton5"}, {&SpeedButton6, "SpeedButton6"},
        {&SpeedButton7, "SpeedButton7"}, {&SpeedButton8, "SpeedButton8"},
        {&SpeedButton9, "SpeedButton9"},
    };
    ::NameControls(*this, "Form1", names);
}

void TForm1::ConnectHandlers() {
    const std::initializer_list<std::pair<TSpeedButton*, void (TForm1::*)()>> clicks{
        {&SpeedButton1, &TForm1::SpeedButton1Click}, {&SpeedButton2, &TForm1::SpeedButton2Click},
        {&SpeedButton3, &TForm1::SpeedButton3Click}, {&SpeedButton4, &TForm1::SpeedButton4Click},
        {&SpeedButton5, &TForm1::SpeedButton5Click}, {&SpeedButton6, &TForm1::SpeedButton6Click},
        {&SpeedButton7, &TForm1::SpeedButton7Click}, {&SpeedButton8, &TForm1::SpeedButton8Click},
        {&SpeedButton9, &TForm1::SpeedButton9Click},
    };
    for (const auto& [button, handler] : clicks)
        connect(button, &QToolButton::clicked, this, handler);
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
}

// Runs before the window is first shown. Timer1 exists already: the engine sets its
// interval as it starts.
void TForm1::FormCreate(std::optional<std::uint32_t> seed) {
    LayOut();
    GameHost& host = *this;
    if (seed)
        game_.emplace(host, *seed);
    else
        game_.emplace(host);
    TickBusy = false;
    KeyBusy = false;
    ShowReadout(Label3, 1);
    ShowReadout(Label4, 0);
}

// Every place follows from the glass frame and the buttons' design sizes.
void TForm1::LayOut() {
    Bevel3.setGeometry(1, 2, 148, 330);
    setFixedSize(Bevel3.width() + SpeedButton5.width() + 12, Bevel3.height() + 8);

    SetLeft(SpeedButton1, Bevel3.width() + 6);
    SetLeft(SpeedButton2, SpeedButton1.x() + SpeedButton1.width() + 1);
    SetLeft(SpeedButton3, SpeedButton2.x() + SpeedButton2.width() + 1);
    SetLeft(SpeedButton4, SpeedButton2.x());

    SetLeft(SpeedButton5, Bevel3.width() + 8);
    for (TSpeedButton* button : {&SpeedButton6, &SpeedButton7, &SpeedButton8, &SpeedButton9})
        SetLeft(*button, SpeedButton5.x());

    SetLeft(Label1, Bevel3.width() + 8);
    for (QWidget* control : std::initializer_list<QWidget*>{&Label2, &Bevel1, &Bevel2})
        SetLeft(*control, Label1.x());
    Bevel1.resize(SpeedButton5.width(), Bevel1.height());
    Bevel2.resize(SpeedButton5.width(), Bevel2.height());
    SetLeft(Label3, Bevel1.x() + 4);
    SetLeft(Label4, Bevel1.x() + 4);

    const int belowHelp = SpeedButton9.y() + SpeedButton9.height();
    const int previewLeft = SpeedButton9.x() + SpeedButton9.width() / 4;
    Bevel4.setGeometry(previewLeft - 4, belowHelp + 4, 44, 31);
    painter_.Place(size(), {previewLeft, belowHelp + 8});
}

void TForm1::showEvent(QShowEvent* event) {
    if (!Centred) {
        Centred = true;
        DesktopCentre::Follow(*this);
    }
    QWidget::showEvent(event);
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers) {
    if (KeyBusy) return;
    KeyBusy = true;
    if (State().FigureInPlay) {
        for (const KeyCommand& binding : KeyCommands)
            if (binding.key == key) ((*game_).*binding.command)();
    }
    KeyBusy = false;
}

// Every key press goes to FormKeyDown, Tab included: nothing here moves a focus.
bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    return QWidget::event(event);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    FormKeyDown(event->key(), event->modifiers());
    QWidget::keyPressEvent(event);
}

void TForm1::FormPaint() { painter_.FormPaint(State()); }

// The image holds what the player sees, the figure included where it rests out of the
// glass after a refused step, so a paint shows it again as it stands: a focus change or a
// window closed over this one loses nothing. Only while the image lacks cells (before the
// first paint, after InvalidateShown) does a paint draw the glass from the engine, and
// only one that reaches the whole glass and preview, or ShownGlass would claim cells that
// never reached the screen.
void TForm1::paintEvent(QPaintEvent* event) {
    const QRect glass = GlassPainter::GlassArea();
    const QRect preview = painter_.PreviewArea();
    const GlassPainter::ShownCells& shown = painter_.ShownGlass();
    const bool lacksCells =
        std::find(shown.begin(), shown.end(), GlassPainter::NotShown) != shown.end();
    if (lacksCells && QRegion(glass).united(preview).subtracted(event->region()).isEmpty())
        FormPaint();
    QPainter screen(this);
    // Nearest pixel: at a whole scale factor each image pixel becomes an exact square.
    screen.setRenderHint(QPainter::SmoothPixmapTransform, false);
    screen.drawImage(glass.topLeft(), painter_.Image(), glass);
    screen.drawImage(preview.topLeft(), painter_.Image(), preview);
}

// The read-outs show the values as they stood at the start of the latest tick.
void TForm1::Timer1Timer() {
    if (TickBusy) return;
    TickBusy = true;
    RefreshReadout(Label3, State().Level);
    RefreshReadout(Label4, State().Score);
    game_->Tick();
    TickBusy = false;
}

void TForm1::SpeedButton1Click() { game_->MoveLeft(); }
void TForm1::SpeedButton2Click() { game_->TurnFigure(); }
void TForm1::SpeedButton3Click() { game_->MoveRight(); }
void TForm1::SpeedButton4Click() { game_->StepDown(); }

void TForm1::SpeedButton5Click() {
    SetTimerEnabled(true);
    SpeedButton5.setEnabled(false);
    SetMovementButtonsEnabled(true);
    SpeedButton6.setEnabled(true);
    SpeedButton7.setEnabled(true);
}

void TForm1::SpeedButton6Click() {
    const bool pausing = Timer1.isActive();
    SetTimerEnabled(!pausing);
    SetMovementButtonsEnabled(!pausing);
    SpeedButton7.setEnabled(!pausing);
}

void TForm1::SpeedButton7Click() {
    SetTimerEnabled(false);
    game_->ResetGame();
    SetTimerEnabled(true);
}

// The question runs a nested event loop: ticks keep arriving and the game goes on.
void TForm1::SpeedButton8Click() {
    const auto answer = QMessageBox::question(
        this, windowTitle(), QStringLiteral("프로그램을 끝내시겠습니까??"), QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) QCoreApplication::exit(0);
}

void TForm1::SpeedButton9Click() {
    const bool wasRunning = Timer1.isActive();
    SetTimerEnabled(false);
    if (FormHelp != nullptr) FormHelp->exec();
    SetTimerEnabled(wasRunning);
}

void TForm1::SetTimerEnabled(bool on) {
    if (on == Timer1.isActive()) return;
    if (on)
        Timer1.start();
    else
        Timer1.stop();
}

void TForm1::SetMovementButtonsEnabled(bool on) {
    for (TSpeedButton* button : {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4})
        button->setEnabled(on);
}

// Shows at once what GlassChanged has just drawn into the image, before control goes
// back to the window system.
void TForm1::ShowDrawn() {
    const QRegion changed = painter_.ChangedArea();
    if (!changed.isEmpty()) repaint(changed);
}

void TForm1::GlassChanged() {
    painter_.GlassChanged(State());
    ShowDrawn();
}

void TForm1::InvalidateShown() { painter_.InvalidateShown(); }

// Opened from inside a tick with the timer still running; the ticks that come while it
// is open find TickBusy set and return.
void TForm1::ShowGameOver() {
    QMessageBox notice(QMessageBox::Information, windowTitle(),
                       QStringLiteral("Glass is full... Game over!"),
                       QMessageBox::Yes | QMessageBox::No, this);
    notice.exec();
}

void TForm1::EnterIdle() {
    SetTimerEnabled(false);
    SetMovementButtonsEnabled(false);
    SpeedButton5.setEnabled(true);
    SpeedButton6.setEnabled(false);
    SpeedButton7.setEnabled(false);
}

void TForm1::EnableTimer(bool on) { SetTimerEnabled(on); }

// A changed interval starts a new period, as the message timer did.
void TForm1::SetTickInterval(std::uint16_t ms) {
    if (Timer1.interval() != ms) Timer1.setInterval(ms);
}

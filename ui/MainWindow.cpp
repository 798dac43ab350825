#include "MainWindow.h"

#include "DesktopCentre.h"
#include "Fonts.h"
#include "Glyphs.h"
#include "Help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>

#include <array>
#include <initializer_list>
#include <utility>

namespace {

// Qt's key codes for the keys the game knows.
struct QtKeyCode {
    Qt::Key key;
    KeyCode code;
};

constexpr std::array<QtKeyCode, 5> QtKeyCodes{{
    {Qt::Key_Space, KeyCode::Space},
    {Qt::Key_Left, KeyCode::Left},
    {Qt::Key_Up, KeyCode::Up},
    {Qt::Key_Right, KeyCode::Right},
    {Qt::Key_Down, KeyCode::Down},
}};

constexpr int HeadingHeight = 12;

}  // namespace

TForm1::TForm1(std::optional<std::uint32_t> seed, QWidget* parent) : QWidget(parent) {
    SetUpWindow();
    SetUpControls();
    NameControls();
    ConnectHandlers();
    FormCreate(seed);
}

// The nine buttons in the order of the model's Button.
std::array<TSpeedButton*, ButtonCount> TForm1::Buttons() {
    return {&SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4, &SpeedButton5,
            &SpeedButton6, &SpeedButton7, &SpeedButton8, &SpeedButton9};
}

void TForm1::SetUpWindow() {
    setWindowTitle(Text(WindowTitle));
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

    const std::array<TSpeedButton*, ButtonCount> buttons = Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (const std::optional<Glyph> glyph = ButtonFaces[i].Picture)
            buttons[i]->SetGlyph(GlyphIcon(*glyph), GlyphSide(*glyph));
    Label3.setAccessibleName(Text(LevelHeading));
    Label4.setAccessibleName(Text(ScoreHeading));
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

// Runs before the window is first shown. Timer1 and the controls exist already: the
// model sets the interval, the enabled buttons and the read-outs as it starts.
void TForm1::FormCreate(std::optional<std::uint32_t> seed) {
    LayOut();
    WindowFrontEnd& frontEnd = *this;
    model_.emplace(frontEnd, painter_.Cells(), seed);
}

// The controls stand where the layout table puts them from the start; the client area
// and the preview follow from the same table.
void TForm1::LayOut() {
    setFixedSize(MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight);
    const PixelPoint preview = MainWindowLayout.PreviewTopLeft;
    painter_.Place(size(), {preview.X, preview.Y});
}

void TForm1::showEvent(QShowEvent* event) {
    if (!centred_) {
        centred_ = true;
        DesktopCentre::Follow(*this);
    }
    QWidget::showEvent(event);
    // Without a window manager nobody else gives the window the keyboard.
    activateWindow();
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers) {
    for (const QtKeyCode& each : QtKeyCodes)
        if (each.key == key) model_->FormKeyDown(static_cast<std::uint16_t>(each.code));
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

void TForm1::FormPaint() { model_->FormPaint(); }

// The image holds what the player sees, the figure included where it rests out of the
// glass after a refused step, so a paint shows it again as it stands: a focus change or a
// window closed over this one loses nothing. Only while the image lacks cells (before the
// first paint, after InvalidateShown) does a paint draw the glass from the engine, and
// only one that reaches the whole glass and preview, or ShownGlass would claim cells that
// never reached the screen.
void TForm1::paintEvent(QPaintEvent* event) {
    const QRect glass = GlassPainter::GlassArea();
    const QRect preview = painter_.PreviewArea();
    if (painter_.LacksCells() && QRegion(glass).united(preview).subtracted(event->region()).isEmpty())
        FormPaint();
    QPainter screen(this);
    // Nearest pixel: at a whole scale factor each image pixel becomes an exact square.
    screen.setRenderHint(QPainter::SmoothPixmapTransform, false);
    screen.drawImage(glass.topLeft(), painter_.Image(), glass);
    screen.drawImage(preview.topLeft(), painter_.Image(), preview);
}

void TForm1::Timer1Timer() { model_->Timer1Timer(); }

void TForm1::SpeedButton1Click() { model_->SpeedButton1Click(); }
void TForm1::SpeedButton2Click() { model_->SpeedButton2Click(); }
void TForm1::SpeedButton3Click() { model_->SpeedButton3Click(); }
void TForm1::SpeedButton4Click() { model_->SpeedButton4Click(); }
void TForm1::SpeedButton5Click() { model_->SpeedButton5Click(); }
void TForm1::SpeedButton6Click() { model_->SpeedButton6Click(); }
void TForm1::SpeedButton7Click() { model_->SpeedButton7Click(); }
void TForm1::SpeedButton8Click() { model_->SpeedButton8Click(); }
void TForm1::SpeedButton9Click() { model_->SpeedButton9Click(); }

void TForm1::ShowEnabled(const ButtonsEnabled& enabled) {
    const std::array<TSpeedButton*, ButtonCount> buttons = Buttons();
    for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i]->setEnabled(enabled[i]);
}

void TForm1::SetTimerRunning(bool on) {
    if (on)
        Timer1.start();
    else
        Timer1.stop();
}

// QTimer starts a new full period when the interval of a running timer changes.
void TForm1::SetTimerInterval(std::uint16_t ms) { Timer1.setInterval(ms); }

// A read-out is named for what it counts; a screen reader hears its value as the
// description, which announces each change.
void TForm1::SetReadout(Readout readout, std::string_view text) {
    TLabel& label = readout == Readout::Label3 ? Label3 : Label4;
    label.SetCaption(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    label.setAccessibleDescription(label.text());
}

// The question runs a nested event loop: ticks keep arriving and the game goes on.
void TForm1::AskClose() {
    const auto answer = QMessageBox::question(
        this, windowTitle(), Text(CloseQuestion), QMessageBox::Yes | QMessageBox::No);
    model_->CloseAnswered(answer == QMessageBox::Yes);
}

// Opened from inside a tick with the timer still running; the model drops the ticks
// that come while it is open.
void TForm1::ShowGameOverNotice() {
    QMessageBox notice(QMessageBox::Information, windowTitle(),
                       Text(GameOverNotice),
                       QMessageBox::Yes | QMessageBox::No, this);
    notice.exec();
    model_->GameOverClosed();
}

void TForm1::ShowHelp() {
    if (FormHelp != nullptr) FormHelp->exec();
    // Without a window manager the keyboard would go to the root window.
    activateWindow();
    model_->HelpClosed();
}

void TForm1::EndProgram() { QCoreApplication::exit(0); }

// Shows at once what the model has just drawn into the image, before control goes back
// to the window system.
void TForm1::ShowDrawn(PixelRect glassCells, PixelRect preview) {
    const QRegion changed =
        QRegion(GlassPainter::ToQRect(glassCells)).united(GlassPainter::ToQRect(preview));
    if (!changed.isEmpty()) repaint(changed);
}

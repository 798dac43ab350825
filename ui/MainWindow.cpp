#include "MainWindow.h"

#include "ControlNames.h"
#include "DesktopCentre.h"
#include "Fonts.h"
#include "Glyphs.h"
#include "Help.h"
#include "ScreenFollower.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {

// Qt's key codes for the keys the game knows.
struct QtKeyCode {
    Qt::Key key;
    KeyCode code;
};

constexpr auto QtKeyCodes = std::to_array<QtKeyCode>({
    {Qt::Key_Space, KeyCode::Space},
    {Qt::Key_Left, KeyCode::Left},
    {Qt::Key_Up, KeyCode::Up},
    {Qt::Key_Right, KeyCode::Right},
    {Qt::Key_Down, KeyCode::Down},
});
static_assert(QtKeyCodes.size() == GameKeys.size(), "a Qt key for each game key");

}  // namespace

TForm1::TForm1(std::optional<std::uint32_t> seed, QWidget* parent) : QWidget(parent) {
    SetUpWindow();
    SetUpControls();
    FormCreate(seed);
}

void TForm1::SetUpWindow() {
    setObjectName(ObjectName(MainWindowName));
    setWindowTitle(Text(WindowTitle));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowIcon(ProgramIcon());
    setFont(WindowFont());
    // The paint covers every pixel from the buffer, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // No control takes the focus, so the keys always come to the window itself.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
}

void TForm1::SetUpControls() {
    for (Control control : ValuesOf<Control>()) MakeControl(control)->setObjectName(ObjectName(control));
    Timer1.setObjectName(ObjectName(TimerName));
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
}

QWidget* TForm1::MakeControl(Control control) {
    switch (KindOf(control)) {
        case ControlKind::Button: return MakeButton(RowOf(control).Is);
        case ControlKind::Readout: return MakeReadout(RowOf(control).Shows);
        case ControlKind::Heading: return MakeHeading(RowOf(control).Shows);
        case ControlKind::Frame:
        case ControlKind::Count: break;
    }
    return new TBevel(this, At(control));
}

TSpeedButton* TForm1::MakeButton(Button button) {
    const ButtonFace face = FaceOf(button);
    auto* made = new TSpeedButton(this, At(ControlOf(button)), Text(face.Caption), Text(face.Hint));
    made->SetFace(
        painter_.Image(),
        [this, button](ButtonLook look) { windowPainter_.PaintButton(painter_.Cells().Buffer(), button, look); },
        windowPainter_.CaptionLeft(face));
    connect(made, &QToolButton::clicked, this, [this, button] { model_->Click(button); });
    buttons_[IndexOf(button)] = made;
    return made;
}

TLabel* TForm1::MakeReadout(Readout readout) {
    auto* made = new TLabel(this, At(ControlOf(readout)).topLeft(), "");
    made->setAccessibleName(Text(ReadoutName(readout)));
    readouts_[IndexOf(readout)] = made;
    return made;
}

TLabel* TForm1::MakeHeading(Readout readout) {
    auto* made = new TLabel(this, At(HeadingOf(readout)).topLeft(), Text(ReadoutName(readout)));
    made->SetHeading(MainWindowLayout.HeadingHeight);
    return made;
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
    windowPainter_.PaintMainWindow(painter_.Cells().Buffer(), {});
}

void TForm1::showEvent(QShowEvent* event) {
    if (!centred_) {
        centred_ = true;
        DesktopCentre::Follow(*this);
        ScreenFollower::Follow(*this);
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

// The image holds every pixel of the window but its text: the buttons draw their own
// part of it over this paint, in the look they have. It holds what the player sees, the figure included where it rests out of the
// glass after a refused step, so a paint shows it again as it stands: a focus change or a
// window closed over this one loses nothing. Only while the image lacks cells (before the
// first paint, after InvalidateShown) does a paint draw the glass from the engine, and
// only one that reaches the whole glass and preview, or ShownGlass would claim cells that
// never reached the screen.
void TForm1::paintEvent(QPaintEvent* event) {
    const QRect glass = GlassPainter::GlassArea();
    const QRect preview = painter_.PreviewArea();
    const QRegion reached = event->region().translated(-origin_);
    if (painter_.LacksCells() && QRegion(glass).united(preview).subtracted(reached).isEmpty())
        FormPaint();
    QPainter screen(this);
    // Nearest pixel: at a whole scale factor each image pixel becomes an exact square.
    screen.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRegion around = event->region().subtracted(QRect(origin_, painter_.Image().size()));
    for (const QRect& area : around) screen.fillRect(area, QColor::fromRgb(WindowColour::Face));
    screen.translate(origin_);
    for (const QRect& area : reached) screen.drawImage(area.topLeft(), painter_.Image(), area);
}

// A window manager may make the window larger than its fixed size (full screen, maximised,
// a tiling manager's cell): the layout then stands centred in the client area, the
// background round it.
void TForm1::resizeEvent(QResizeEvent* event) {
    const QSize room = size() - QSize(MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight);
    const QPoint origin(std::max(0, room.width() / 2), std::max(0, room.height() / 2));
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow()) child->move(child->pos() + origin - origin_);
    origin_ = origin;
    QWidget::resizeEvent(event);
}

void TForm1::Timer1Timer() { model_->Timer1Timer(); }

void TForm1::ShowEnabled(const ButtonsEnabled& enabled) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setEnabled(enabled[i]);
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
    TLabel& label = *readouts_[IndexOf(readout)];
    label.SetCaption(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
    label.setAccessibleDescription(label.text());
}

// A modal window runs a nested event loop until it closes. Its closing is told the moment
// it closes, not when that loop returns: what was queued behind the key or click that
// closed it (a click on Close, say) is still handled inside the loop, and by then the
// model must know the window is gone, or it drops that click as meant for a window
// still open. Ended otherwise (the program quits), the closing is told on the way out.
void TForm1::RunModal(QDialog& dialog, const std::function<void()>& closed) {
    bool told = false;
    const auto tell = [this, &told, &closed] {
        if (told) return;
        told = true;
        TakeKeyboardBack();
        closed();
    };
    const QMetaObject::Connection connection = connect(&dialog, &QDialog::finished, this, tell);
    dialog.exec();
    disconnect(connection);
    tell();
}

// The question runs a nested event loop: ticks keep arriving and the game goes on.
void TForm1::AskClose() {
    QMessageBox question(QMessageBox::Question, windowTitle(), Text(CloseQuestion),
                         QMessageBox::Yes | QMessageBox::No, this);
    RunModal(question, [this, &question] {
        model_->CloseAnswered(question.standardButton(question.clickedButton()) == QMessageBox::Yes);
    });
}

// Opened from inside a tick with the timer still running; the model drops the ticks
// that come while it is open.
void TForm1::ShowGameOverNotice() {
    QMessageBox notice(QMessageBox::Information, windowTitle(),
                       Text(GameOverNotice),
                       QMessageBox::Yes | QMessageBox::No, this);
    RunModal(notice, [this] { model_->GameOverClosed(); });
}

void TForm1::ShowHelp() {
    if (FormHelp == nullptr) {
        model_->HelpClosed();
        return;
    }
    RunModal(*FormHelp, [this] { model_->HelpClosed(); });
}

// Without a window manager nobody gives the keyboard back when a modal window closes: it
// would go to the root window.
void TForm1::TakeKeyboardBack() { activateWindow(); }

void TForm1::EndProgram() { QCoreApplication::exit(0); }

// Shows at once what the model has just drawn into the image, before control goes back
// to the window system.
void TForm1::ShowDrawn(PixelRect glassCells, PixelRect preview) {
    const QRegion changed =
        QRegion(GlassPainter::ToQRect(glassCells)).united(GlassPainter::ToQRect(preview));
    if (!changed.isEmpty()) repaint(changed.translated(origin_));
}

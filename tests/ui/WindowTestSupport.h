#pragma once

// What the window tests share: the program with its controls found by their names in the
// model's tables, the window states as text from the model's state table, the screen
// compared with the painter's image, a guard that closes a modal window no test answers,
// the check that a test left no window behind, and seeds chosen by their first figure.

#include "ControlNames.h"
#include "Game.h"
#include "MainWindow.h"
#include "NullHost.h"
#include "Painter.h"
#include "Program.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <cstdint>
#include <utility>

Q_DECLARE_METATYPE(Button)
Q_DECLARE_METATYPE(Control)

// Closes any modal window that stays open longer than a test ever keeps one, so that a
// test under a fault fails in seconds instead of waiting for CTest's timeout; the
// windows it closed are reported by WindowsLeftOver().
class UnansweredModalGuard {
public:
    static constexpr int LimitMs = 10000;

    UnansweredModalGuard() {
        QObject::connect(&look_, &QTimer::timeout, [this] { Look(); });
        look_.start(100);
    }

    static QStringList& Closed() {
        static QStringList closed;
        return closed;
    }

private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != watched_) {
            watched_ = modal;
            open_.restart();
            return;
        }
        if (modal == nullptr || open_.elapsed() < LimitMs) return;
        const auto* box = qobject_cast<QMessageBox*>(modal);
        Closed() << QString("\"%1\" left unanswered").arg(box != nullptr ? box->text() : modal->windowTitle());
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        watched_ = nullptr;
    }

    QTimer look_{};
    QElapsedTimer open_{};
    QPointer<QWidget> watched_{};
};

// The program's two windows as main() makes them, driven by the names of the controls.
struct TestProgram : TProgram {
    using TProgram::TProgram;

    UnansweredModalGuard guard{};

    QToolButton* Button(::Button button) { return Form1.findChild<QToolButton*>(ObjectName(button)); }
    QLabel* Label(Readout readout) { return Form1.findChild<QLabel*>(ObjectName(readout)); }
    QLabel* Heading(Readout readout) {
        return Form1.findChild<QLabel*>(ObjectName(HeadingOf(readout)));
    }
    QTimer* Timer1() { return Form1.findChild<QTimer*>(ObjectName(TimerName)); }
    void Click(::Button button) { QTest::mouseClick(Button(button), Qt::LeftButton); }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Form1.windowHandle(), Qt::Key(key), modifiers);
    }
    void Tick(int times = 1) {
        for (int i = 0; i < times; ++i) Form1.Timer1Timer();
    }

    // Shows the main window and waits until it has the keyboard.
    bool Show() {
        Form1.show();
        Form1.activateWindow();
        return QTest::qWaitForWindowActive(&Form1);
    }

    // What the window system has on the screen for the window, as last flushed.
    QImage Screen() { return Form1.screen()->grabWindow(Form1.winId()).toImage(); }

    // The timer and which buttons are enabled, as StateText() writes them.
    QString WindowState() {
        ButtonsEnabled enabled{};
        for (::Button button : ValuesOf<::Button>()) enabled[IndexOf(button)] = Button(button)->isEnabled();
        return StateText(Timer1()->isActive(), enabled);
    }

    // The timer and the enabled buttons as the model's state table has them for `state`.
    static QString StateText(bool timerRunning, const ButtonsEnabled& enabled) {
        QString text = timerRunning ? "timer on" : "timer off";
        for (::Button button : ValuesOf<::Button>())
            text += QString(", %1 %2").arg(ObjectName(button), enabled[IndexOf(button)] ? "1" : "0");
        return text;
    }
    static QString StateText(::WindowState state) {
        return StateText(ControlsOf(state).TimerRunning, ControlsOf(state).Enabled);
    }
};

// The window's three states, as TestProgram::WindowState() writes them.
inline const QString Idle = TestProgram::StateText(WindowState::Idle);
inline const QString Running = TestProgram::StateText(WindowState::Running);
inline const QString Paused = TestProgram::StateText(WindowState::Paused);

// Where `shown` differs from the painter's image `painted` inside `area`, both images of
// the client area at scale 1; empty when it does not. The pixel rule of a cell is the
// painter's own test's: here the screen is held to what the painter drew.
inline QString ImageMismatch(const QImage& shown, const QImage& painted, QRect area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb actual = shown.pixel(x, y) | 0xff000000u;
            const QRgb expected = painted.pixel(x, y) | 0xff000000u;
            if (actual != expected)
                return QString("pixel (%1, %2) is %3, not %4")
                    .arg(x).arg(y).arg(actual, 8, 16).arg(expected, 8, 16);
        }
    return {};
}

// Where the screen differs from what the painter says it has drawn of glass cell (r, c):
// that cell as a painter of its own draws the colour the window's painter has shown there.
inline QString ShownCellMismatch(const QImage& screen, const GlassPainter& painter, int r, int c) {
    const CellColor shown = painter.Cells().ShownGlass()[Glass::Index(r, c)];
    if (shown == CellPainter::NotShown) return QString("glass cell (%1, %2) was never drawn").arg(r).arg(c);
    GlassPainter fresh;
    fresh.Place(painter.Image().size(), GlassPainter::ToQRect(painter.Cells().PreviewArea()).topLeft());
    GameState state;
    state.Glass.Cell(r, c) = shown;
    fresh.Cells().Paint(state, Repaint::Full);
    const QString wrong =
        ImageMismatch(screen, fresh.Image(), GlassPainter::ToQRect(CellPainter::GlassCell(r, c)));
    return wrong.isEmpty() ? wrong : QString("screen cell (%1, %2): %3").arg(r).arg(c).arg(wrong);
}

// The glass and the preview as a painter of its own draws them for the game as it stands.
inline QImage FreshlyPainted(const TForm1& form) {
    GlassPainter fresh;
    fresh.Place(form.size(), GlassPainter::ToQRect(form.Painter().Cells().PreviewArea()).topLeft());
    fresh.Cells().Paint(form.State(), Repaint::Full);
    return fresh.Image().copy();
}

// Empty when the screen shows the game's next figure in the preview.
inline QString PreviewMismatch(const QImage& screen, const TForm1& form) {
    const QString wrong = ImageMismatch(screen, FreshlyPainted(form), form.Painter().PreviewArea());
    return wrong.isEmpty() ? wrong : "preview: " + wrong;
}

// Empty when the screen shows the glass as the game holds it, and the next figure in the
// preview: as a painter of its own draws them, so that a cell the window's painter left
// stale shows. The figure must be in the glass.
inline QString GlassMismatch(const QImage& screen, const TForm1& form) {
    if (form.Painter().Cells().ShownGlass() != form.State().Glass.Cells)
        return "the painter has not drawn the glass as the game holds it";
    const QString glass = ImageMismatch(screen, FreshlyPainted(form), GlassPainter::GlassArea());
    return glass.isEmpty() ? PreviewMismatch(screen, form) : "glass: " + glass;
}

// The first seed from 1 up whose first next figure is of `kind`; a generator that never
// draws it ends the test at once.
inline std::uint32_t SeedWhoseFirstFigureIs(std::uint8_t kind) {
    for (std::uint32_t seed = 1; seed <= 10000; ++seed) {
        NullHost host;
        if (Game(host, seed).State().NextKind == kind) return seed;
    }
    qFatal("no seed up to 10000 gives a first figure of kind %d", int{kind});
}

// The top-level windows still there once deleted ones are gone; empty when none is.
inline QString WindowsLeftOver() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList left;
    for (const QWidget* window : QApplication::topLevelWidgets())
        left << QString("%1 \"%2\"").arg(window->metaObject()->className(), window->windowTitle());
    left << std::exchange(UnansweredModalGuard::Closed(), {});
    return left.join(", ");
}

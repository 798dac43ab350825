// A player inside the real program, for Wayland compositors, where nothing outside sees
// the program's windows. Loaded by Qt as a generic plugin (QT_QPA_GENERIC_PLUGINS=
// falquinplayer), it plays Start, the five keys, Help, the Close question, a game over,
// and Close answered Yes, which ends the program, following each step in the program's
// own widgets. It reports each step on standard output ("ok: ..." or "FAIL: ..."); a
// failure ends the program with status 3.
//
// It types through Qt's own event injection into the platform (a headless weston offers
// no virtual keyboard) and clicks the buttons; with FALQUIN_PLAYER_KEYS=outside it asks
// for each key instead ("key Left", "key alt+s" for a button's access key), the test
// types it through the compositor and counts it in the file FALQUIN_PLAYER_TYPED.
//
// With FALQUIN_PLAYER_SHOTS set, it prints "shot NAME" at a few moments and waits until
// the file NAME.png appears in that folder: the test takes the compositor's picture.

#include "CellPainter.h"
#include "ControlNames.h"
#include "Layout.h"
#include "Texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGenericPlugin>
#include <QImage>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

constexpr QRgb EmptyCell = CellPainter::Palette[0];
const QSize ClientSize(MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight);

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

using Cells = std::set<std::pair<int, int>>;

void Say(const QString& line) {
    std::fputs(qPrintable(line + '\n'), stdout);
    std::fflush(stdout);
}

QWidget* MainWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == ObjectName(MainWindowName)) return window;
    return nullptr;
}

// The glass as the window draws it: the filled cells, as (row, column).
Cells Filled() {
    const QImage image = MainWindow()->grab().toImage();
    Cells cells;
    for (int r = 1; r <= GlassRows; ++r)
        for (int c = 1; c <= GlassCols; ++c) {
            const PixelRect cell = CellPainter::GlassCell(r, c);
            const QRgb centre = image.pixel(cell.Left + cell.Width / 2, cell.Top + cell.Height / 2);
            if ((centre | 0xff000000u) != EmptyCell) cells.insert({r, c});
        }
    return cells;
}

Cells Moved(const Cells& cells, int rows, int cols) {
    Cells moved;
    for (const auto& [r, c] : cells) moved.insert({r + rows, c + cols});
    return moved;
}

bool IsSquare(const Cells& cells) {
    const auto [top, left] = *cells.begin();
    return cells == Cells{{top, left}, {top, left + 1}, {top + 1, left}, {top + 1, left + 1}};
}

QWidget* Modal(const QString& title) {
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal->windowTitle() == title && modal->windowHandle() != nullptr &&
                   modal->windowHandle()->isExposed()
               ? modal
               : nullptr;
}

// What the program shows, for a step that waited in vain: each visible top-level window by
// its title, the modal one marked, and whether the compositor has exposed it.
QString WindowsShown() {
    QStringList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        const bool exposed = window->windowHandle() != nullptr && window->windowHandle()->isExposed();
        shown.append(QString("\"%1\"%2%3").arg(window->windowTitle(),
                                              window == QApplication::activeModalWidget() ? " modal" : "",
                                              exposed ? "" : " not exposed"));
    }
    return "shown: " + (shown.isEmpty() ? QString("nothing") : shown.join(", "));
}

bool KeysFromOutside() { return qEnvironmentVariable("FALQUIN_PLAYER_KEYS") == "outside"; }

// The keys asked for from outside so far, and how many of them the test has typed: it
// writes that count to the file FALQUIN_PLAYER_TYPED after each. Nothing is looked at
// while a key asked for is not typed yet, so keys never pile up behind a slow typist.
int keysAsked = 0;

bool AllTyped() {
    QFile file(qEnvironmentVariable("FALQUIN_PLAYER_TYPED"));
    return keysAsked == 0 || (file.open(QIODevice::ReadOnly) && file.readAll().trimmed().toInt() >= keysAsked);
}

// From outside, the keys go where the compositor gives the keyboard; the next step waits
// until that is the window in front (the modal one while one is open) and every key asked
// for is typed.
bool ReadyForKeys() {
    if (!KeysFromOutside()) return true;
    QWidget* front = QApplication::activeModalWidget() != nullptr ? QApplication::activeModalWidget()
                                                                   : MainWindow();
    return front != nullptr && front->isActiveWindow() && AllTyped();
}

void Ask(const QString& keys) {
    ++keysAsked;
    Say("key " + keys);
}

// The name of a key for the test to type: its X keysym name.
QString KeyName(Qt::Key key) {
    switch (key) {
    case Qt::Key_Left: return "Left";
    case Qt::Key_Right: return "Right";
    case Qt::Key_Up: return "Up";
    case Qt::Key_Down: return "Down";
    case Qt::Key_Space: return "space";
    case Qt::Key_Escape: return "Escape";
    case Qt::Key_Return: return "Return";
    default: return QKeySequence(key).toString();
    }
}

// From outside the key goes to the window the compositor gives the keyboard to, which
// must be `window`.
void Key(QWidget* window, Qt::Key key) {
    if (KeysFromOutside())
        Ask(KeyName(key));
    else
        QTest::keyClick(window->windowHandle(), key);
}

// Without a keyboard the compositor gives no keyboard focus, and the access keys work only
// in an active window: the button is clicked. From outside, its access key is pressed.
QAbstractButton* Find(Button which) {
    return MainWindow()->findChild<QAbstractButton*>(ObjectName(which));
}

void Click(Button which) {
    QAbstractButton* button = Find(which);
    const QString text = button->text();
    const qsizetype amp = text.indexOf(u'&');
    if (KeysFromOutside() && amp >= 0 && amp + 1 < text.size())
        Ask(QString("alt+") + text.at(amp + 1).toLower());
    else
        QTest::mouseClick(button, Qt::LeftButton);
}

// How many times longer a step may wait on a loaded machine: FALQUIN_PLAYER_SLACK, which
// the test sets from the machine's load, 1 where it is not set.
double Slack() {
    static const double slack = std::max(1.0, qEnvironmentVariable("FALQUIN_PLAYER_SLACK").toDouble());
    return slack;
}

// The steps, run one after another from a timer: each waits for its condition (20 s at
// most on an idle machine, unless it says otherwise, stretched by Slack()), then acts. An action that opens a modal window returns
// only when it closes; the next steps run meanwhile in the window's own event loop.
class Player : public QObject {
public:
    Player() {
        connect(&timer_, &QTimer::timeout, this, &Player::Step);
        timer_.start(20);
        waited_.start();
        BuildSteps();
    }

private:
    struct Task {
        QString what;
        std::function<bool()> ready;
        std::function<void()> act;
        int seconds;
    };

    void Then(QString what, std::function<bool()> ready, std::function<void()> act = {},
              int seconds = 20) {
        tasks_.push_back({std::move(what), std::move(ready), std::move(act), seconds});
    }

    void Shot(const QString& name) {
        const QString folder = qEnvironmentVariable("FALQUIN_PLAYER_SHOTS");
        if (folder.isEmpty()) return;
        const QString file = QDir(folder).filePath(name + ".png");
        QFile::remove(file);
        Then("the picture " + name, [] { return true; }, [name] { Say("shot " + name); });
        Then("the picture " + name + " taken", [file] { return QFileInfo::exists(file); });
    }

    void BuildSteps();

    void Step() {
        if (next_ >= tasks_.size()) return;
        Task& task = tasks_[next_];
        if (!ReadyForKeys() || !task.ready()) {
            const double seconds = task.seconds * Slack();
            if (waited_.elapsed() > 1000 * seconds)
                Fail(QString("waited %1 s for %2").arg(seconds, 0, 'f', 0).arg(task.what));
            return;
        }
        ++next_;
        waited_.restart();
        Say("ok: " + task.what);
        // Qt does not fire a timer again while its handler runs, so an action that opens a
        // modal window runs from a timer of its own: this one goes on in the nested loop.
        if (task.act) QTimer::singleShot(0, this, task.act);
    }

    void Fail(const QString& why) {
        Say("FAIL: " + why + "; " + WindowsShown());
        timer_.stop();
        QCoreApplication::exit(3);
    }

    QTimer timer_;
    QElapsedTimer waited_;
    std::vector<Task> tasks_;
    std::size_t next_{};
    Cells figure_;
    int drops_{};
};

void Player::BuildSteps() {
    Then("the wayland platform", [] { return QGuiApplication::platformName() == "wayland"; });
    Then("the main window shown with its whole client area", [] {
        QWidget* main = MainWindow();
        return main != nullptr && main->windowHandle() != nullptr &&
               main->windowHandle()->isExposed() && main->size() == ClientSize &&
               Filled().empty();
    });
    Shot("wayland-1-start");
    Then("Start", [] { return true; }, [] { Click(Button::Start); });
    Then("the first figure in the glass", [] { return Filled().size() == 4; },
         [] { Click(Button::Pause); });

    // Paused (Reset disabled): the keys still move the figure, and nothing else does.
    Then("Pause", [this] {
        figure_ = Filled();
        return !Find(Button::Reset)->isEnabled();
    }, [] { Key(MainWindow(), Qt::Key_Left); });
    Then("the figure one column to the left", [this] {
        return Filled() == Moved(figure_, 0, -1);
    }, [] { Key(MainWindow(), Qt::Key_Right); });
    Then("Right: back where it entered", [this] { return Filled() == figure_; },
         [] { Key(MainWindow(), Qt::Key_Down); });
    Then("Down: one row lower", [this] { return Filled() == Moved(figure_, 1, 0); },
         [] { Key(MainWindow(), Qt::Key_Up); });
    Then("Up: the figure turned (the square looks the same)", [this] {
        const Cells before = Moved(figure_, 1, 0);
        const Cells turned = Filled();
        return turned.size() == 4 && (turned != before || IsSquare(before));
    }, [] { Key(MainWindow(), Qt::Key_Space); });
    Then("Space: the figure on the floor", [] {
        const Cells cells = Filled();
        return cells.size() == 4 && std::max_element(cells.begin(), cells.end())->first == GlassRows;
    }, [this] {
        figure_ = Filled();
        Click(Button::Help);
    });

    Then("the help window, modal", [] { return Modal(Text(HelpTitle)) != nullptr; }, [] {
        Key(MainWindow(), Qt::Key_Left);  // the help window keeps it from the game
    });
    Shot("wayland-2-help");
    Then("Left kept from the game", [this] { return Filled() == figure_; },
         [] { Key(Modal(Text(HelpTitle)), Qt::Key_Escape); });
    Then("Escape closed the help window", [] { return QApplication::activeModalWidget() == nullptr; },
         [] { Click(Button::Close); });

    Then("the Close question, modal", [] {
        auto* box = qobject_cast<QMessageBox*>(Modal(Text(WindowTitle)));
        return box != nullptr && box->text() == Text(CloseQuestion);
    });
    Shot("wayland-3-close-question");
    Then("No", [] { return true; }, [] { Key(Modal(Text(WindowTitle)), Qt::Key_Escape); });
    Then("the question closed, the game on", [] { return QApplication::activeModalWidget() == nullptr; },
         [] { Click(Button::Pause); });

    // Running again: every figure dropped where it enters, until the glass is full. The drop
    // that fills it opens the notice, so it too runs from a timer of its own: in this
    // handler the notice's loop would keep the player's timer from firing again.
    Then("the game-over notice", [this] {
        if (auto* box = qobject_cast<QMessageBox*>(Modal(Text(WindowTitle))))
            return box->text() == Text(GameOverNotice);
        if (++drops_ % 5 == 0) QTimer::singleShot(0, this, [] { Key(MainWindow(), Qt::Key_Space); });
        return false;
    }, {}, 90);
    Shot("wayland-4-game-over");
    Then("Yes on the notice", [] { return true; }, [] { Key(Modal(Text(WindowTitle)), Qt::Key_Return); });
    Then("the notice closed, the glass emptied", [] {
        return QApplication::activeModalWidget() == nullptr && Filled().size() <= 4;
    }, [] { Click(Button::Close); });
    Then("the Close question again", [] { return Modal(Text(WindowTitle)) != nullptr; },
         [] { Key(Modal(Text(WindowTitle)), Qt::Key_Return); });
}

class PlayerPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "PlayerPlugin.json")

public:
    QObject* create(const QString& name, const QString&) override {
        return name == QLatin1String("falquinplayer") ? new Player : nullptr;
    }
};

}  // namespace

#include "PlayerPlugin.moc"

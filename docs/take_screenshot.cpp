// Takes the README's picture of the game in play: the program's own windows, made as
// main() makes them but with a fixed seed, played by a fixed list of clicks, keys and
// ticks with no event loop running, so the same source gives the same picture.
//   falquin_screenshot OUT.png
// It needs no display: run it on Qt's offscreen platform (scripts/screenshot.sh does).
#include "ControlNames.h"
#include "Program.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace {

constexpr std::uint32_t Seed = 7;

void Key(TForm1& window, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
}

void Ticks(TForm1& window, int count) {
    for (int i = 0; i < count; ++i) window.Timer1Timer();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    const auto application = TProgram::MakeApplication(argc, argv);
    TProgram program(Seed);
    TForm1& window = program.Form1;
    window.show();
    window.findChild<QAbstractButton*>(ObjectName(Button::Start))->click();

    // Each figure enters on a tick, is steered to its own place and dropped; it lands on
    // the next tick, and the one after brings the next figure.
    const std::initializer_list<std::initializer_list<int>> figures = {
        {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left},
        {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right},
        {Qt::Key_Up, Qt::Key_Left, Qt::Key_Left},
        {Qt::Key_Up, Qt::Key_Right, Qt::Key_Right},
        {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Up},
        {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up},
        {Qt::Key_Up},
        {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Up},
    };
    for (const auto& moves : figures) {
        Ticks(window, 1);
        for (const int key : moves) Key(window, key);
        Key(window, Qt::Key_Space);
        Ticks(window, 1);
    }
    // The last figure in the air, a few rows down.
    Ticks(window, 1);
    Key(window, Qt::Key_Left);
    Key(window, Qt::Key_Up);
    Ticks(window, 4);

    if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "falquin_screenshot: cannot write %s\n", argv[1]);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

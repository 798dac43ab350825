// Access keys on a layout without Latin letters: Alt with the key in the letter's place
// clicks the button, as the window system reports that key (its X keycode); other keys,
// keys without Alt and disabled buttons do nothing.

#include "AccessKeys.h"
#include "WindowTestSupport.h"

#include <QKeyEvent>
#include <QTest>

namespace {

// X keycodes (the evdev code + 8) of a PC keyboard, and what a Russian layout types there.
struct RussianKey {
    // Travels as the event's native scan code, which tells the key's place whatever the layout
    // types there.
    std::uint32_t keycode;
    // The capital letter's code point, which is also the value Qt uses as the key code of a
    // Cyrillic letter.
    char32_t letter;
};
// The S key has evdev code 31, so its X keycode is 31 + 8 = 39; likewise P is 25 + 8 = 33 and Q is
// 16 + 8 = 24.
constexpr RussianKey KeyS{39, U'Ы'};
constexpr RussianKey KeyP{33, U'З'};
constexpr RussianKey KeyQ{24, U'Й'};

// Builds the event by hand because the scan code has to be in it; the native virtual key and
// native modifiers stay 0. The text is made with an explicit length of 1, since a single char32_t
// has no terminator.
void Press(QWidget& window, RussianKey key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, static_cast<int>(key.letter), modifiers, key.keycode, 0, 0,
                    QString::fromUcs4(&key.letter, 1));
    // Delivered synchronously, so any click has been handled on return, and the event can live on
    // the stack.
    QApplication::sendEvent(&window, &press);
}

}  // namespace

// Lets the flags be a column type for addColumn() and QFETCH. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class tst_AccessKeys : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void letterByKeyPlace_data();
    void letterByKeyPlace();
    void keyInTheLettersPlaceClicks_data();
    void keyInTheLettersPlaceClicks();
};

// Runs after each data row, when the row's own program is already destroyed, so a window found
// here was leaked or had to be closed by the modal guard.
void tst_AccessKeys::cleanup() {
    const QString left = WindowsLeftOver();
    QVERIFY2(left.isEmpty(), qPrintable("windows left over: " + left));
}

void tst_AccessKeys::letterByKeyPlace_data() {
    // Values streamed into a row must have exactly the column's type, hence the u suffixes and the
    // char literals below. '\0' stands for "no letter here".
    QTest::addColumn<uint>("keycode");
    QTest::addColumn<char>("letter");
    // The rows pin both ends of each run of letters: 24 to 33 is Q to P, while the neighbours 23
    // and 34 must give none.
    QTest::newRow("Q, the top row's first") << 24u << 'Q';
    QTest::newRow("P, its last") << 33u << 'P';
    QTest::newRow("[ beside P") << 34u << '\0';
    QTest::newRow("A, the middle row's first") << 38u << 'A';
    QTest::newRow("S") << 39u << 'S';
    QTest::newRow("H") << 43u << 'H';
    QTest::newRow("L, its last") << 46u << 'L';
    QTest::newRow("; beside L") << 47u << '\0';
    QTest::newRow("Z, the bottom row's first") << 52u << 'Z';
    QTest::newRow("C") << 54u << 'C';
    QTest::newRow("M, its last") << 58u << 'M';
    QTest::newRow(", beside M") << 59u << '\0';
    QTest::newRow("Tab before Q") << 23u << '\0';
    QTest::newRow("Space") << 65u << '\0';
    QTest::newRow("none") << 0u << '\0';
}

void tst_AccessKeys::letterByKeyPlace() {
    QFETCH(uint, keycode);
    QFETCH(char, letter);
    QCOMPARE(LatinLetterAt(keycode), letter);
}

void tst_AccessKeys::keyInTheLettersPlaceClicks_data() {
    QTest::addColumn<bool>("started");
    QTest::addColumn<uint>("keycode");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("state");
    const auto key = [](RussianKey k) { return uint(k.keycode); };
    QTest::newRow("Alt+Ы in S's place starts") << false << key(KeyS) << Qt::KeyboardModifiers(Qt::AltModifier) << Running;
    QTest::newRow("Alt+З in P's place pauses") << true << key(KeyP) << Qt::KeyboardModifiers(Qt::AltModifier) << Paused;
    QTest::newRow("Ы without Alt does nothing") << false << key(KeyS) << Qt::KeyboardModifiers() << Idle;
    QTest::newRow("Alt+Й in Q's place: no such access key") << false << key(KeyQ) << Qt::KeyboardModifiers(Qt::AltModifier) << Idle;
    // In this row and the next the key does match an access key, and only the disabled button
    // keeps the state unchanged.
    QTest::newRow("Alt+З: Pause is disabled when idle") << false << key(KeyP) << Qt::KeyboardModifiers(Qt::AltModifier) << Idle;
    QTest::newRow("Alt+Ы: Start is disabled while running") << true << key(KeyS) << Qt::KeyboardModifiers(Qt::AltModifier) << Running;
}

void tst_AccessKeys::keyInTheLettersPlaceClicks() {
    QFETCH(bool, started);
    QFETCH(uint, keycode);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, state);
    TestProgram program;
    QVERIFY(program.Show());
    if (started) program.Click(Button::Start);
    // The table carries only the keycode, so the letter is looked up again here. Any keycode other
    // than S's or P's becomes KeyQ; a row for another key needs a branch of its own.
    const RussianKey pressed = keycode == KeyS.keycode ? KeyS : keycode == KeyP.keycode ? KeyP : KeyQ;
    Press(program.Form1, pressed, modifiers);
    // Compares the timer and all the buttons' enabled flags, so a click on a wrong button shows
    // too.
    QCOMPARE(program.WindowState(), state);
}

int main(int argc, char** argv) {
    const auto application = TProgram::MakeApplication(argc, argv);
    tst_AccessKeys test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accesskeys.moc"

#include "AccessKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include <array>
#include <string>

namespace {

// The letters of a QWERTY keyboard's three letter rows from their first xkb keycode on.
struct LetterRow {
    std::uint32_t first;
    const char* letters;
};

constexpr std::array<LetterRow, 3> LetterRows{{
    {24, "QWERTYUIOP"},
    {38, "ASDFGHJKL"},
    {52, "ZXCVBNM"},
}};

// Latin-1 is what a Latin layout types; Qt's key codes from there up to its special keys
// are the Unicode letters of other scripts.
bool TypesNonLatinLetter(int key) { return key > 0xff && key < Qt::Key_Escape; }

QAbstractButton* ButtonWithAccessKey(QWidget& window, char letter) {
    const QKeySequence wanted(Qt::ALT | Qt::Key(letter));
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && QKeySequence::mnemonic(button->text()) == wanted)
            return button;
    return nullptr;
}

}  // namespace

char LatinLetterAt(std::uint32_t keycode) {
    for (const LetterRow& row : LetterRows) {
        const std::uint32_t count = static_cast<std::uint32_t>(std::char_traits<char>::length(row.letters));
        if (keycode >= row.first && keycode < row.first + count) return row.letters[keycode - row.first];
    }
    return 0;
}

bool PositionalAccessKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!(key->modifiers() & Qt::AltModifier) || !TypesNonLatinLetter(key->key()))
        return QObject::eventFilter(watched, event);
    const char letter = LatinLetterAt(key->nativeScanCode());
    QWidget* window = static_cast<QWidget*>(watched)->window();
    QAbstractButton* button = letter != 0 ? ButtonWithAccessKey(*window, letter) : nullptr;
    if (button == nullptr) return QObject::eventFilter(watched, event);
    button->click();
    return true;
}

#pragma once

#include <QObject>

#include <cstdint>

// Access keys on every keyboard layout. Qt matches Alt+S against the letters the layout
// types; on a layout without Latin letters (Russian, Greek, ...) alone, no key types an
// S, so no access key would work. As other desktop toolkits do, the key standing where
// the letter stands on a Latin keyboard then clicks the button. Installed on the
// application, it looks only at Alt with a key that types a letter beyond Latin-1.
class PositionalAccessKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The Latin letter ('A' to 'Z') that the key with this X keycode (also Wayland's xkb
// keycode: the evdev code + 8) types on a QWERTY layout; 0 for any other key.
char LatinLetterAt(std::uint32_t keycode);

#pragma once

#include <QDialog>

// The help window: a fixed dialog that lists the keys. It is created hidden at start-up
// and only shown and hidden afterwards, so it stands where the player last left it.
class TFormHelp : public QDialog {
public:
    explicit TFormHelp(QWidget* parent = nullptr);
};

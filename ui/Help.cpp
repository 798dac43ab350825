// Placeholder until the help window lands.
#include "Help.h"

TFormHelp::TFormHelp(QWidget* parent) : QDialog(parent) { setWindowTitle("Help"); }

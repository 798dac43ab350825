#pragma once

#include <QFont>

// The window font: a free sans serif at the 11-pixel height of the classic 8-point
// dialog font it stands in for.
QFont WindowFont();

// The bold black headings and key names, at their own pixel height.
QFont HeadingFont(int pixelSize);

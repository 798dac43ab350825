#pragma once

#include <QFont>

// The window font of the layout table (Layout.h).
QFont WindowFont();

// The bold black headings and key names, at their own pixel height.
QFont HeadingFont(int pixelSize);

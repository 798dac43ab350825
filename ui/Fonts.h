#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The window font of the layout table (Layout.h).
QFont WindowFont();

// The bold black headings and key names, at their own pixel height.
QFont HeadingFont(int pixelSize);

// The Debian packages of the fonts the windows need that the font database lacks: the
// window font's (fonts-liberation2) and one with Korean for the close question
// (fonts-nanum). Needs the application object.
QStringList MissingFontPackages();

// One line naming the missing packages; empty when none is missing.
QString MissingFontsWarning(const QStringList& packages);

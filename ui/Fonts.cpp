#include "Fonts.h"

#include "Layout.h"

QFont WindowFont() {
    QFont font(QString::fromLatin1(WindowFontFamily.data(), static_cast<qsizetype>(WindowFontFamily.size())));
    font.setPixelSize(WindowFontHeight);
    return font;
}

QFont HeadingFont(int pixelSize) {
    QFont font = WindowFont();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

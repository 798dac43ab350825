#include "Fonts.h"

#include "Layout.h"

#include <QFontDatabase>

namespace {

const QString WindowFamily =
    QString::fromLatin1(WindowFontFamily.data(), static_cast<qsizetype>(WindowFontFamily.size()));

}  // namespace

QFont WindowFont() {
    QFont font(WindowFamily);
    // Where it is missing, another sans serif stands in, not the first font there is.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(WindowFontHeight);
    return font;
}

QFont HeadingFont(int pixelSize) {
    QFont font = WindowFont();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// Any font with Korean will do for the question: fontconfig falls back to it.
QStringList MissingFontPackages() {
    QStringList missing;
    if (!QFontDatabase::families().contains(WindowFamily)) missing.append(QStringLiteral("fonts-liberation2"));
    if (QFontDatabase::families(QFontDatabase::Korean).isEmpty()) missing.append(QStringLiteral("fonts-nanum"));
    return missing;
}

QString MissingFontsWarning(const QStringList& packages) {
    if (packages.isEmpty()) return {};
    return QStringLiteral("falquin: fonts the window needs are missing, so texts may show in another "
                          "font or as empty boxes; install %1").arg(packages.join(QStringLiteral(" and ")));
}

// Writes the program's icon as PNG files for the desktop's icon theme.
//
//   falquin_export_icon OUTPUT_DIR SIZE...
//
// writes OUTPUT_DIR/<SIZE>.png for each SIZE. The icon is pixel art, so every larger
// size is an exact enlargement: each source pixel becomes a square block of identical
// pixels, with no smoothing. A size that is not a whole multiple of the drawn icon's
// side is refused.

#include "Glyphs.h"
#include "PixelArtIcon.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <cstdio>
#include <cstdlib>

// Works on images alone, so it needs no application object and no window system.
int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.size() < 3) {
        std::fputs("usage: falquin_export_icon OUTPUT_DIR SIZE...\n", stderr);
        return EXIT_FAILURE;
    }

    const QImage icon = ProgramIconImage();
    if (icon.isNull() || icon.width() != icon.height()) {
        std::fprintf(stderr, "falquin_export_icon: the program icon is not a square picture (%d x %d)\n",
                     icon.width(), icon.height());
        return EXIT_FAILURE;
    }

    const QDir output(arguments.at(1));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "falquin_export_icon: cannot create %s\n", qPrintable(output.path()));
        return EXIT_FAILURE;
    }

    for (qsizetype i = 2; i < arguments.size(); ++i) {
        bool isNumber = false;
        const int size = arguments.at(i).toInt(&isNumber);
        if (!isNumber || size <= 0 || size % icon.width() != 0) {
            std::fprintf(stderr, "falquin_export_icon: size %s is not a multiple of the icon's %d pixels\n",
                         qPrintable(arguments.at(i)), icon.width());
            return EXIT_FAILURE;
        }
        const QString path = output.filePath(QString::number(size) + QStringLiteral(".png"));
        if (!Enlarged(icon, size / icon.width()).save(path, "PNG")) {
            std::fprintf(stderr, "falquin_export_icon: cannot write %s\n", qPrintable(path));
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}

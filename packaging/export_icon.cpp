// Writes the program's icon as files for the desktop's icon theme.
//
//   falquin_export_icon OUTPUT_DIR SIZE... [svg]
//
// writes OUTPUT_DIR/<SIZE>.png for each SIZE, and OUTPUT_DIR/scalable.svg for "svg". The
// icon is pixel art, so every size is one of its drawings enlarged in whole blocks: each
// pixel becomes a square of identical pixels, with no smoothing. A size takes the largest
// drawing (32, 24 or 16 pixels) whose side divides it; a size none divides is refused.
// The SVG is the 32-pixel drawing, one square per pixel.

#include "PixelArt.h"
#include "PixelArtIcon.h"
#include "SmallIconArt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

QImage ImageOf(const PixelArt& art) {
    const QImage view(reinterpret_cast<const uchar*>(art.Pixels.data()), art.Width, art.Height,
                      static_cast<qsizetype>(art.Width) * 4, QImage::Format_ARGB32);
    return view.copy();
}

// The drawings, largest first.
std::array<PixelArt, 3> Drawings() {
    return {ProgramIconPicture(), ReadXpm(SmallIconArt::Icon24), ReadXpm(SmallIconArt::Icon16)};
}

// The largest drawing whose side divides `size`, or nullptr.
const PixelArt* DrawingFor(const std::array<PixelArt, 3>& drawings, int size) {
    for (const PixelArt& art : drawings)
        if (!art.IsEmpty() && size % art.Width == 0) return &art;
    return nullptr;
}

// Each run of equal opaque pixels in a row as one rectangle, in the picture's own pixels.
QString Svg(const PixelArt& art) {
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                      "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
                      .arg(art.Width)
                      .arg(art.Height);
    for (int y = 0; y < art.Height; ++y) {
        for (int x = 0; x < art.Width;) {
            const std::uint32_t pixel = art.At(x, y);
            int end = x + 1;
            while (end < art.Width && art.At(end, y) == pixel) ++end;
            if ((pixel >> 24) == 0xFF)
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"#%4\"/>\n")
                           .arg(x)
                           .arg(y)
                           .arg(end - x)
                           .arg(pixel & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
            x = end;
        }
    }
    return svg + QStringLiteral("</svg>\n");
}

bool Written(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

// Works on images alone, so it needs no application object and no window system.
int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.size() < 3) {
        std::fputs("usage: falquin_export_icon OUTPUT_DIR SIZE... [svg]\n", stderr);
        return EXIT_FAILURE;
    }

    const std::array<PixelArt, 3> drawings = Drawings();
    for (const PixelArt& art : drawings) {
        if (art.IsEmpty() || art.Width != art.Height) {
            std::fprintf(stderr, "falquin_export_icon: a drawing of the icon is not a square picture (%d x %d)\n",
                         art.Width, art.Height);
            return EXIT_FAILURE;
        }
    }

    const QDir output(arguments.at(1));
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "falquin_export_icon: cannot create %s\n", qPrintable(output.path()));
        return EXIT_FAILURE;
    }

    for (qsizetype i = 2; i < arguments.size(); ++i) {
        if (arguments.at(i) == QStringLiteral("svg")) {
            const QString path = output.filePath(QStringLiteral("scalable.svg"));
            if (!Written(path, Svg(drawings.front()).toUtf8())) {
                std::fprintf(stderr, "falquin_export_icon: cannot write %s\n", qPrintable(path));
                return EXIT_FAILURE;
            }
            continue;
        }
        bool isNumber = false;
        const int size = arguments.at(i).toInt(&isNumber);
        const PixelArt* art = isNumber && size > 0 ? DrawingFor(drawings, size) : nullptr;
        if (art == nullptr) {
            std::fprintf(stderr, "falquin_export_icon: size %s is a multiple of none of the icon's drawings\n",
                         qPrintable(arguments.at(i)));
            return EXIT_FAILURE;
        }
        const QString path = output.filePath(QString::number(size) + QStringLiteral(".png"));
        if (!Enlarged(ImageOf(*art), size / art->Width).save(path, "PNG")) {
            std::fprintf(stderr, "falquin_export_icon: cannot write %s\n", qPrintable(path));
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}

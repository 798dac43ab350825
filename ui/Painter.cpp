#include "Painter.h"

#include <algorithm>

GlassPainter& GlassPainter::operator=(const GlassPainter& other) {
    if (this != &other) {
        cells_ = other.cells_;
        WrapImage();
    }
    return *this;
}

void GlassPainter::Place(QSize clientArea, QPoint previewTopLeft) {
    cells_.Place(clientArea.width(), clientArea.height(), {previewTopLeft.x(), previewTopLeft.y()},
                 PixelFormat::Argb32);
    WrapImage();
}

// A read-only image over the buffer: it never detaches, so it always shows what the
// painter last drew.
void GlassPainter::WrapImage() {
    if (cells_.Width() == 0) {
        image_ = QImage();
        return;
    }
    image_ = QImage(reinterpret_cast<const uchar*>(cells_.Pixels()), cells_.Width(), cells_.Height(),
                    static_cast<qsizetype>(cells_.Width()) * 4, QImage::Format_RGB32);
}

bool GlassPainter::LacksCells() const {
    const ShownCells& shown = cells_.ShownGlass();
    return std::find(shown.begin(), shown.end(), CellPainter::NotShown) != shown.end();
}

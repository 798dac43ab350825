#include "Painter.h"

#include <algorithm>

void GlassPainter::Place(QSize clientArea, QPoint previewTopLeft) {
    cells_.Place(clientArea.width(), clientArea.height(), {previewTopLeft.x(), previewTopLeft.y()},
                 PixelFormat::Argb32);
    // A read-only image over the buffer: it never detaches, so it always shows what the
    // painter last drew.
    image_ = QImage(reinterpret_cast<const uchar*>(cells_.Pixels()), cells_.Width(), cells_.Height(),
                    static_cast<qsizetype>(cells_.Width()) * 4, QImage::Format_RGB32);
}

bool GlassPainter::LacksCells() const {
    const CellPainter::ShownCells& shown = cells_.ShownGlass();
    return std::find(shown.begin(), shown.end(), CellPainter::NotShown) != shown.end();
}

/*
 * Keeps pixel art sharp in icons by enlarging it only by whole factors. For each size Qt asks for,
 * the engine picks the picture for the mode, works out the factor that fits and has Enlarged copy
 * the pixels. Painting asks for device pixels and then marks the result with the device's ratio,
 * so Qt does not stretch it again.
 */
#include "PixelArtIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace {

class PixelArtIconEngine final : public QIconEngine {
public:
    PixelArtIconEngine(QImage normal, QImage disabled)
        : normal_(std::move(normal)), disabled_(std::move(disabled)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const QImage& art = Art(mode);
        const int factor = Factor(art.size(), size);
        // Too small a space for even one pixel per picture pixel: the picture shrinks by nearest
        // pixel, keeping its proportions.
        if (factor == 0)
            return QPixmap::fromImage(art.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation));
        return QPixmap::fromImage(Enlarged(art, factor));
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const QSize native = Art(mode).size();
        const int factor = Factor(native, size);
        return factor == 0 ? native.scaled(size, Qt::KeepAspectRatio) : native * factor;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // A 16-pixel rect at ratio 2 asks for 32 device pixels; a 10-pixel picture gets factor 3,
        // so its 30 device pixels stand centred as 15 logical ones.
        const qreal scale = painter->device()->devicePixelRatio();
        QPixmap shown = pixmap((QSizeF(rect.size()) * scale).toSize(), mode, state);
        shown.setDevicePixelRatio(scale);
        const QSize logical = shown.deviceIndependentSize().toSize();
        painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, logical, rect),
                            shown);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State) override {
        return {Art(mode).size()};
    }

    bool isNull() override { return normal_.isNull(); }
    QString key() const override { return QStringLiteral("PixelArtIconEngine"); }
    QIconEngine* clone() const override { return new PixelArtIconEngine(*this); }

private:
    const QImage& Art(QIcon::Mode mode) const {
        return mode == QIcon::Disabled && !disabled_.isNull() ? disabled_ : normal_;
    }

    // 0 when even the picture itself does not fit.
    static int Factor(QSize native, QSize wanted) {
        // Guards the divisions below, which round down; the tighter side decides: 10x10 in 35x24
        // gives min(3, 2) = 2.
        if (native.isEmpty()) return 0;
        return std::min(wanted.width() / native.width(), wanted.height() / native.height());
    }

    QImage normal_;
    QImage disabled_;
};

}  // namespace

QImage Enlarged(const QImage& art, int factor) {
    if (factor <= 1) return art;
    // One 32-bit QRgb per pixel, so the scan lines can be read as QRgb arrays whatever format the
    // picture had.
    const QImage source = art.convertToFormat(QImage::Format_ARGB32);
    QImage large(source.size() * factor, QImage::Format_ARGB32);
    for (int y = 0; y < large.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y / factor));
        auto* to = reinterpret_cast<QRgb*>(large.scanLine(y));
        for (int x = 0; x < large.width(); ++x) to[x] = from[x / factor];
    }
    return large;
}

QIcon PixelArtIcon(const QImage& normal, const QImage& disabled) {
    // The QIcon takes ownership of the engine.
    return QIcon(new PixelArtIconEngine(normal, disabled));
}

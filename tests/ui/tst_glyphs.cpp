// The pixel art of the buttons and the program: each glyph's icon with its normal and its
// disabled look, pixel for pixel the art's, and the program icon's colours.

#include "Glyphs.h"
#include "PixelArt.h"

#include <QMap>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <utility>

// Lets QVariant hold a Glyph, which the data tables need: addColumn stores the value and QFETCH
// reads it back by type.
Q_DECLARE_METATYPE(Glyph)

namespace {

// Tallies the pixels of alpha 255 and returns the colour with the highest count. The map iterates
// in ascending key order and max_element keeps the first maximum, so a tie goes to the numerically
// smaller colour. With no opaque pixel the result is 0, which no counted colour can equal, since
// each of those has its alpha byte set.
QRgb MostFrequentOpaqueColour(const QImage& image) {
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255) ++counts[image.pixel(x, y)];
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    return most == counts.cend() ? 0 : most.key();
}

bool Transparent(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) == 0; }

}  // namespace

class tst_Glyphs : public QObject {
    Q_OBJECT

private slots:
    void glyphIcon_data();
    void glyphIcon();
    void disabledGlyphIsTheShapeEmbossed_data();
    void disabledGlyphIsTheShapeEmbossed();
    void programIconUsesSixteenColours();
};

// One row per glyph: the side of its square picture in pixels, and the colour that must be the
// most frequent among its opaque pixels.
void tst_Glyphs::glyphIcon_data() {
    QTest::addColumn<Glyph>("glyph");
    QTest::addColumn<int>("side");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("Start") << Glyph::Start << 18 << QColor(0, 128, 0);
    QTest::newRow("Help") << Glyph::Help << 18 << QColor(0, 128, 128);
    QTest::newRow("Close") << Glyph::Close << 18 << QColor(128, 0, 0);
    QTest::newRow("Left") << Glyph::Left << 16 << QColor(255, 0, 0);
    QTest::newRow("Rotate") << Glyph::Rotate << 18 << QColor(0, 128, 0);
    QTest::newRow("Right") << Glyph::Right << 16 << QColor(255, 0, 0);
    QTest::newRow("Down") << Glyph::Down << 16 << QColor(255, 0, 0);
}

// The normal and the disabled image of the art, olive turned transparent and every other
// pixel the art's own.
void tst_Glyphs::glyphIcon() {
    QFETCH(Glyph, glyph);
    QFETCH(int, side);
    QFETCH(QColor, colour);

    const QIcon icon = GlyphIcon(glyph);
    // Both images are brought to unpremultiplied ARGB32, so that pixel() and the comparison of
    // whole images see plain colour values whatever format the pixmap had.
    const QImage normal = icon.pixmap(QSize(side, side), QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage disabled = icon.pixmap(QSize(side, side), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(GlyphSide(glyph), side);
    QCOMPARE(normal.size(), QSize(side, side));
    QVERIFY(normal != disabled);
    QCOMPARE(MostFrequentOpaqueColour(normal), colour.rgb());

    const PixelArt art = GlyphPicture(glyph);
    // Runs the same checks on both looks, each image paired with the art it must reproduce. The
    // images go by pointer, the arts by value; the list lives as long as the loop, so the bindings
    // stay valid.
    for (const auto& [image, stored] : {std::pair{&normal, art}, std::pair{&disabled, DisabledGlyph(art)}}) {
        // Three corners must be clear in both looks. The lower right one is not asked for: in the
        // disabled look the white copy is shifted towards it.
        QVERIFY(Transparent(*image, 0, 0));
        QVERIFY(Transparent(*image, side - 1, 0));
        QVERIFY(Transparent(*image, 0, side - 1));
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Olive is the art's key for transparency, so only the alpha counts there.
                // Elsewhere the whole value must agree, alpha included.
                if (stored.At(x, y) == ArtColour::Olive)
                    QCOMPARE(qAlpha(image->pixel(x, y)), 0);
                else
                    QCOMPARE(image->pixel(x, y), QRgb{stored.At(x, y)});
            }
    }
}

// Takes the same rows; the test reads only the glyph and its side and leaves the colour column
// alone.
void tst_Glyphs::disabledGlyphIsTheShapeEmbossed_data() { glyphIcon_data(); }

// The disabled image is the normal one's shape in grey, over a white copy one pixel down
// and right.
void tst_Glyphs::disabledGlyphIsTheShapeEmbossed() {
    QFETCH(Glyph, glyph);
    QFETCH(int, side);
    const QIcon icon = GlyphIcon(glyph);
    const QImage normal = icon.pixmap(QSize(side, side), QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage disabled = icon.pixmap(QSize(side, side), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // The expected picture is worked out from the normal image alone. If only (3, 3) were
            // opaque there, the disabled image would have grey at (3, 3), white at (4, 4) and 0
            // everywhere else. The tests for x > 0 and y > 0 keep the look up and left inside the
            // image.
            const bool inShape = !Transparent(normal, x, y);
            const bool underShape = x > 0 && y > 0 && !Transparent(normal, x - 1, y - 1);
            // Grey is chosen first, so it covers the white copy where the two overlap. The final 0
            // asks for a fully transparent pixel with no colour left in it.
            const QRgb expected = inShape ? qRgb(128, 128, 128) : underShape ? qRgb(255, 255, 255) : 0;
            if (disabled.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("disabled pixel %1,%2").arg(x).arg(y)));
        }
}

void tst_Glyphs::programIconUsesSixteenColours() {
    // Written without alpha, which is why each pixel is masked to its low 24 bits before it is
    // looked up here.
    static constexpr QRgb Classic[] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    const QSet<QRgb> classic(std::begin(Classic), std::end(Classic));

    const QImage icon = ProgramIconImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    QSet<QRgb> used;
    int transparent = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb pixel = icon.pixel(x, y);
            if (qAlpha(pixel) == 0) {
                ++transparent;
                continue;
            }
            // A pixel is either fully transparent or fully opaque; a half-transparent edge would
            // fail here.
            QCOMPARE(qAlpha(pixel), 255);
            used.insert(pixel & 0xFFFFFF);
        }
    QVERIFY(transparent > 0);
    QVERIFY(used.size() > 4);
    // Given a set, contains() asks whether all its members are present, so one stray colour is
    // enough to fail.
    QVERIFY2(classic.contains(used), "a colour outside the 16");
    for (const QRgb described : {0x00FFFFu, 0x000000u, 0xFF0000u, 0xFFFF00u, 0xC0C0C0u})
        QVERIFY(used.contains(described));
    // The icon handed to windows must give back the same 32 x 32 picture, not a rescaled one.
    QCOMPARE(ProgramIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), icon);
}

QTEST_MAIN(tst_Glyphs)
#include "tst_glyphs.moc"

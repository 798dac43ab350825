// The pixel art of the buttons and the program: each glyph as a strip of its normal and
// its disabled look, the icons made from the strips, and the program icon's colours.

#include "Glyphs.h"

#include <QMap>
#include <QSet>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <utility>

Q_DECLARE_METATYPE(Glyph)

namespace {

constexpr QRgb Olive = qRgb(128, 128, 0);
constexpr QRgb EmbossLight = qRgb(255, 255, 255);
constexpr QRgb EmbossShade = qRgb(128, 128, 128);

QImage StripHalf(const QImage& strip, int half) {
    const int side = strip.height();
    return strip.copy(half * side, 0, side, side);
}

QRgb MostFrequentColour(const QImage& image, QRgb background) {
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) ++counts[image.pixel(x, y)];
    const auto most = std::max_element(counts.cbegin(), counts.cend());
    return most == counts.cend() ? background : most.key();
}

bool IsOlive(QRgb pixel) { return pixel == Olive; }

}  // namespace

class tst_Glyphs : public QObject {
    Q_OBJECT

private slots:
    void glyphStrip_data();
    void glyphStrip();
    void glyphIcon_data();
    void glyphIcon();
    void programIconUsesSixteenColours();
};

void tst_Glyphs::glyphStrip_data() {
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

// The disabled half is the normal half's shape in grey, over a white copy one pixel down
// and right, on olive.
void tst_Glyphs::glyphStrip() {
    QFETCH(Glyph, glyph);
    QFETCH(int, side);
    QFETCH(QColor, colour);

    const QImage strip = GlyphStrip(glyph).toImage();
    QCOMPARE(strip.size(), QSize(2 * side, side));
    const QImage normal = StripHalf(strip, 0);
    const QImage disabled = StripHalf(strip, 1);
    for (const QImage* half : {&normal, &disabled}) {
        QVERIFY(IsOlive(half->pixel(0, 0)));
        QVERIFY(IsOlive(half->pixel(side - 1, 0)));
        QVERIFY(IsOlive(half->pixel(0, side - 1)));
    }
    QCOMPARE(MostFrequentColour(normal, Olive), colour.rgb());
    QVERIFY(disabled != normal);

    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool inShape = !IsOlive(normal.pixel(x, y));
            const bool underShape = x > 0 && y > 0 && !IsOlive(normal.pixel(x - 1, y - 1));
            const QRgb expected = inShape ? EmbossShade : underShape ? EmbossLight : Olive;
            if (disabled.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("disabled pixel %1,%2").arg(x).arg(y)));
        }
}

void tst_Glyphs::glyphIcon_data() { glyphStrip_data(); }

void tst_Glyphs::glyphIcon() {
    QFETCH(Glyph, glyph);
    QFETCH(int, side);

    const QIcon icon = GlyphIcon(glyph);
    const QImage strip = GlyphStrip(glyph).toImage();
    const QImage normal = icon.pixmap(QSize(side, side), QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(side, side), QIcon::Disabled).toImage();
    QCOMPARE(normal.size(), QSize(side, side));
    QVERIFY(normal != disabled);

    // Olive turns transparent; every other pixel is the strip's own.
    for (const auto& [image, half] : {std::pair{&normal, 0}, std::pair{&disabled, 1}}) {
        const QImage stored = StripHalf(strip, half);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const QColor shown = image->pixelColor(x, y);
                if (IsOlive(stored.pixel(x, y)))
                    QCOMPARE(shown.alpha(), 0);
                else
                    QCOMPARE(shown.rgba(), stored.pixel(x, y));
            }
    }
}

void tst_Glyphs::programIconUsesSixteenColours() {
    static constexpr QRgb Classic[] = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    const QSet<QRgb> classic(std::begin(Classic), std::end(Classic));

    const QImage icon = ProgramIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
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
            QCOMPARE(qAlpha(pixel), 255);
            used.insert(pixel & 0xFFFFFF);
        }
    QVERIFY(transparent > 0);
    QVERIFY(used.size() > 4);
    QVERIFY2(classic.contains(used), "a colour outside the 16");
    for (const QRgb described : {0x00FFFFu, 0x000000u, 0xFF0000u, 0xFFFF00u, 0xC0C0C0u})
        QVERIFY(used.contains(described));
    QCOMPARE(ProgramIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32), icon);
}

QTEST_MAIN(tst_Glyphs)
#include "tst_glyphs.moc"

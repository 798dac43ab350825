// The windows at a whole scale factor of 2: every pixel of the glass, the preview, the
// glyphs and the icon shown as a sharp 2 x 2 block, the cells as at scale 1, doubled.

#include "Glyphs.h"
#include "HelpLayout.h"
#include "NullHost.h"
#include "PixelArtIcon.h"
#include "ShapeTable.h"
#include "WindowTestSupport.h"

#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <array>
#include <cstdint>

// Grabs the running main window and help window and compares them, device pixel by device pixel,
// with the same art taken at scale 1. BlockMismatch is the base check to which the cell, glass,
// glyph and help tests come down; the icon tests need no window and compare by dividing
// coordinates. Shown brings a main window to a chosen moment of a game whose first figure is
// known, and the tests build their windows afresh, so no game passes from one to the next. Glyph
// is made known to Qt's metatypes here because it serves as a column of test data.
Q_DECLARE_METATYPE(Glyph)

namespace {

// Nothing below sets this factor on the application: windowIsTwiceAsLargeInDevicePixels checks
// that the windows run at it, and the block checks index their grabs by it.
constexpr int Scale = 2;
constexpr std::uint8_t KindI = 5;

QRect GlassCell(int r, int c) { return GlassPainter::ToQRect(CellPainter::GlassCell(r, c)); }

QString At(QPoint logical) { return QString("logical pixel (%1, %2)").arg(logical.x()).arg(logical.y()); }

// Empty when the Scale x Scale block of device pixels for logical pixel `at` is all
// `expected`; otherwise what differs.
QString BlockMismatch(const QImage& shown, QPoint at, QRgb expected) {
    // Logical pixel (3, 5) covers the device pixels (6, 10), (7, 10), (6, 11) and (7, 11).
    for (int dy = 0; dy < Scale; ++dy)
        for (int dx = 0; dx < Scale; ++dx) {
            // Alpha is forced to opaque here and in the expected value, so that the comparison is
            // of colour alone.
            const QRgb actual = shown.pixel(Scale * at.x() + dx, Scale * at.y() + dy) | 0xff000000u;
            if (actual != (expected | 0xff000000u))
                return QString("%1, device offset (%2, %3): %4, not %5")
                    .arg(At(at)).arg(dx).arg(dy)
                    .arg(actual, 8, 16).arg(expected | 0xff000000u, 8, 16);
        }
    return {};
}

// Where the cell `cell`, shown at scale 2, differs from its pixels in the painter's image
// at scale 1, doubled.
QString DoubledCellMismatch(const QImage& shown, QRect cell, const QImage& painted) {
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=. The
    // cell is in logical coordinates, which fit the painter's image as they are; BlockMismatch
    // does the doubling for the grab.
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QString wrong = BlockMismatch(shown, {x, y}, painted.pixel(x, y));
            if (!wrong.isEmpty()) return wrong;
        }
    return {};
}

// True when every opaque pixel of `glyph`, placed at logical `topLeft`, is an exact block.
bool ShowsInBlocks(const QImage& shown, const QImage& glyph, QPoint topLeft) {
    // Pixels that are not fully opaque are passed over, because what shows there also depends on
    // the button face behind them.
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            if (qAlpha(glyph.pixel(x, y)) == 255 &&
                !BlockMismatch(shown, topLeft + QPoint(x, y), glyph.pixel(x, y)).isEmpty())
                return false;
    return true;
}

QImage Argb(const QPixmap& pixmap) { return pixmap.toImage().convertToFormat(QImage::Format_ARGB32); }

// Idle is a shown window not yet started, Running has had Start and one tick, and Paused is the
// same followed by a click on Pause.
enum class Moment { Idle, Running, Paused };

// The main window seeded so that its first figure is the I. Once started it has the I
// lying in row 1, columns 6 to 9; paused there, no tick moves it on.
struct Shown {
    explicit Shown(Moment moment) : Form1(SeedWhoseFirstFigureIs(KindI)) {
        Form1.show();
        exposed = QTest::qWaitForWindowExposed(&Form1);
        if (moment == Moment::Idle) return;
        Click(Button::Start);
        Form1.Timer1Timer();
        if (moment == Moment::Paused) Click(Button::Pause);
    }

    // The method's name hides the enum inside this struct, so the parameter type has to be written
    // ::Button. In Button::Start no prefix is needed, as the lookup of a name before :: passes
    // over functions.
    QToolButton* Button(::Button button) { return Form1.findChild<QToolButton*>(ObjectName(button)); }
    void Click(::Button button) { QTest::mouseClick(Button(button), Qt::LeftButton); }
    // The grab covers the child widgets too and is in device pixels, so it has Scale times the
    // logical width and height.
    QImage Image() { return Form1.grab().toImage(); }
    QRect PreviewCell(int i, int j) const { return GlassPainter::ToQRect(Form1.Painter().Cells().PreviewCell(i, j)); }

    TForm1 Form1;
    // Kept for the test to check: a QVERIFY in the constructor would leave just the constructor,
    // and the test would go on with a window that is not ready.
    bool exposed{};
};

}  // namespace

class tst_HighDpi : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void windowIsTwiceAsLargeInDevicePixels();
    void cellsAreTheirPixelTableDoubled_data();
    void cellsAreTheirPixelTableDoubled();
    void glassAndPreviewAreThePainterImageDoubled();
    void glyphsShowAsWholeBlocks_data();
    void glyphsShowAsWholeBlocks();
    void iconsEnlargeByWholeBlocks_data();
    void iconsEnlargeByWholeBlocks();
    void installedIconsAreTheIconInWholeBlocks();
    void helpPictureShowsAsWholeBlocks();
};

void tst_HighDpi::cleanup() {
    // Runs after each test and each data row, when the test's own windows are already destroyed,
    // so a window still there is charged to the test that left it.
    const QString left = WindowsLeftOver();
    QVERIFY2(left.isEmpty(), qPrintable("windows left over: " + left));
}

// Also where the factor given was fractional: it is rounded to a whole one.
void tst_HighDpi::windowIsTwiceAsLargeInDevicePixels() {
    Shown window(Moment::Idle);
    QVERIFY(window.exposed);
    QCOMPARE(window.Form1.devicePixelRatio(), qreal(Scale));
    QCOMPARE(window.Form1.windowHandle()->devicePixelRatio(), qreal(Scale));
    const QSize client(MainWindowLayout.ClientWidth, MainWindowLayout.ClientHeight);
    QCOMPARE(window.Form1.size(), client);
    const QPixmap shown = window.Form1.grab();
    QCOMPARE(shown.devicePixelRatio(), qreal(Scale));
    // QPixmap::size() counts device pixels while the widget's size() counts logical ones, so the
    // two differ by the factor although the layout is unchanged.
    QCOMPARE(shown.size(), client * Scale);
}

void tst_HighDpi::cellsAreTheirPixelTableDoubled_data() {
    QTest::addColumn<bool>("started");
    QTest::addColumn<bool>("inGlass");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("filled");
    QTest::newRow("glass (1, 6), the I's first cell") << true << true << 1 << 6 << true;
    QTest::newRow("glass (1, 7), its neighbour") << true << true << 1 << 7 << true;
    QTest::newRow("glass (1, 9), the I's last cell") << true << true << 1 << 9 << true;
    QTest::newRow("glass (1, 5), empty beside the I") << true << true << 1 << 5 << false;
    QTest::newRow("glass (23, 10), empty corner") << false << true << 23 << 10 << false;
    QTest::newRow("preview (1, 1), the I next") << false << false << 1 << 1 << true;
    QTest::newRow("preview (1, 4)") << false << false << 1 << 4 << true;
    QTest::newRow("preview (2, 1), empty") << false << false << 2 << 1 << false;
}

void tst_HighDpi::cellsAreTheirPixelTableDoubled() {
    QFETCH(bool, started);
    QFETCH(bool, inGlass);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, filled);
    // Paused, so that the figure stays put between reading the state and grabbing the window.
    Shown window(started ? Moment::Paused : Moment::Idle);
    QVERIFY(window.exposed);
    const GameState& state = window.Form1.State();
    // The state is checked first: without that, a row meant for a filled cell could pass by
    // comparing an empty one with an empty one.
    if (inGlass) {
        QCOMPARE(state.Glass.Cell(row, col) != EmptyCell, filled);
    } else {
        QCOMPARE(state.NextKind, KindI);
        // Preview cells count from 1 and the table from 0, so preview (1, 4) is
        // ShapeTable[5][0][3].
        QCOMPARE(ShapeTable[state.NextKind][row - 1][col - 1] != EmptyCell, filled);
    }
    const QRect cell = inGlass ? GlassCell(row, col) : window.PreviewCell(row, col);
    const QString wrong = DoubledCellMismatch(window.Image(), cell, window.Form1.Painter().Image());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// Each logical pixel a block of the painter's own pixel: no blur, and no seam between
// cells or at the edges of the glass.
void tst_HighDpi::glassAndPreviewAreThePainterImageDoubled() {
    Shown window(Moment::Paused);
    QVERIFY(window.exposed);
    const QImage shown = window.Image();
    const QImage& drawn = window.Form1.Painter().Image();
    // The two areas are walked whole, not cell by cell, so the lines between cells and along the
    // border are compared as well.
    for (const QRect area : {GlassPainter::GlassArea(), window.Form1.Painter().PreviewArea()})
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QString wrong = BlockMismatch(shown, {x, y}, drawn.pixel(x, y));
                // QFAIL returns from the test, so a blurred picture is reported by its first wrong
                // pixel alone.
                if (!wrong.isEmpty()) QFAIL(qPrintable(wrong));
            }
}

void tst_HighDpi::glyphsShowAsWholeBlocks_data() {
    QTest::addColumn<bool>("started");
    QTest::addColumn<Button>("button");
    QTest::addColumn<Glyph>("glyph");
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("enabled");
    // The disabled looks are taken from an idle window and the enabled move buttons from a running
    // one. The side is the glyph's width and height in logical pixels.
    QTest::newRow("move left, disabled") << false << Button::MoveLeft << Glyph::Left << 16 << false;
    QTest::newRow("rotate, disabled") << false << Button::Rotate << Glyph::Rotate << 18 << false;
    QTest::newRow("move right, enabled") << true << Button::MoveRight << Glyph::Right << 16 << true;
    QTest::newRow("put, enabled") << true << Button::Put << Glyph::Down << 16 << true;
    QTest::newRow("start, beside its caption") << false << Button::Start << Glyph::Start << 18 << true;
    QTest::newRow("close") << false << Button::Close << Glyph::Close << 18 << true;
    QTest::newRow("help") << false << Button::Help << Glyph::Help << 18 << true;
}

// The glyph as drawn at scale 1 stands somewhere in its button, every pixel a block.
void tst_HighDpi::glyphsShowAsWholeBlocks() {
    QFETCH(bool, started);
    QFETCH(Button, button);
    QFETCH(Glyph, glyph);
    QFETCH(int, side);
    QFETCH(bool, enabled);
    Shown window(started ? Moment::Running : Moment::Idle);
    QVERIFY(window.exposed);
    const QToolButton* shownButton = window.Button(button);
    QCOMPARE(shownButton->isEnabled(), enabled);
    // The ratio 1.0 is asked for explicitly, so that the art comes as side x side pixels even
    // though the application runs at 2.
    const QImage art = Argb(GlyphIcon(glyph).pixmap(QSize(side, side), 1.0,
                                                     enabled ? QIcon::Normal : QIcon::Disabled));
    QCOMPARE(art.size(), QSize(side, side));
    const QImage shown = window.Image();
    // The top-left corners at which the whole glyph still lies inside the button. For a side of 16
    // in a button spanning x 100 to 123, the last corner is 123 - 15 = 108, and the glyph then
    // ends at 123. A button smaller than the glyph gives no corner, and the test fails.
    const QRect places = shownButton->geometry().adjusted(0, 0, -(side - 1), -(side - 1));
    bool found = false;
    for (int y = places.top(); y <= places.bottom() && !found; ++y)
        for (int x = places.left(); x <= places.right() && !found; ++x)
            found = ShowsInBlocks(shown, art, {x, y});
    QVERIFY2(found, "no place in the button shows the glyph in whole blocks");
}

void tst_HighDpi::iconsEnlargeByWholeBlocks_data() {
    QTest::addColumn<QIcon>("icon");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("enabled");
    // The ratio is an argument of QIcon::pixmap, so these rows can also ask for 3 and 4, whatever
    // factor the windows run at.
    QTest::newRow("program icon at 2") << ProgramIcon() << 32 << 2 << true;
    QTest::newRow("program icon at 3") << ProgramIcon() << 32 << 3 << true;
    QTest::newRow("Rotate at 2") << GlyphIcon(Glyph::Rotate) << 18 << 2 << true;
    QTest::newRow("Left disabled at 4") << GlyphIcon(Glyph::Left) << 16 << 4 << false;
}

// Transparent pixels included: the olive edge stays as sharp as the picture.
void tst_HighDpi::iconsEnlargeByWholeBlocks() {
    QFETCH(QIcon, icon);
    QFETCH(int, side);
    QFETCH(int, scale);
    QFETCH(bool, enabled);
    const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
    const QImage art = Argb(icon.pixmap(QSize(side, side), 1.0, mode));
    const QPixmap large = icon.pixmap(QSize(side, side), scale, mode);
    QCOMPARE(large.devicePixelRatio(), qreal(scale));
    const QImage shown = Argb(large);
    QCOMPARE(shown.size(), art.size() * scale);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != art.pixel(x / scale, y / scale))
                QFAIL(qPrintable(QString("device pixel (%1, %2)").arg(x).arg(y)));
}

// The icon files the desktop gets at 64, 128 and 256 pixels (falquin_export_icon).
void tst_HighDpi::installedIconsAreTheIconInWholeBlocks() {
    const QImage art = ProgramIconImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(art.size(), QSize(32, 32));
    // The art is 32 pixels wide, so the factors 2, 4 and 8 give the 64, 128 and 256 of the
    // installed files.
    for (const int factor : {2, 4, 8}) {
        const QImage large = Enlarged(art, factor).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(large.size(), art.size() * factor);
        for (int y = 0; y < large.height(); ++y)
            for (int x = 0; x < large.width(); ++x)
                if (large.pixel(x, y) != art.pixel(x / factor, y / factor))
                    QFAIL(qPrintable(QString("factor %1, pixel (%2, %3)").arg(factor).arg(x).arg(y)));
    }
}

void tst_HighDpi::helpPictureShowsAsWholeBlocks() {
    TFormHelp help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    const QImage shown = help.grab().toImage();
    help.hide();
    QCOMPARE(shown.size(), QSize(HelpLayout.ClientWidth, HelpLayout.ClientHeight) * Scale);
    const QImage icon = ProgramIconImage().convertToFormat(QImage::Format_ARGB32);
    // The picture is transparent in places, and there the window's Button colour has to show
    // through.
    const QRgb background = help.palette().color(QPalette::Button).rgb();
    QPoint origin;
    // The picture's place is looked up in the help table, so moving it there needs no change here.
    for (const HelpItem& item : HelpItems)
        if (item.Kind == HelpKind::Picture) origin = {item.Place.Left, item.Place.Top};
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb pixel = icon.pixel(x, y);
            const QString wrong =
                BlockMismatch(shown, origin + QPoint(x, y), qAlpha(pixel) == 0 ? background : pixel);
            if (!wrong.isEmpty()) QFAIL(qPrintable(wrong));
        }
}

int main(int argc, char** argv) {
    // Windows and icons need the application object, so it is made first; being declared before
    // the test object, it is also destroyed after it.
    const auto application = TProgram::MakeApplication(argc, argv);
    tst_HighDpi test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_highdpi.moc"

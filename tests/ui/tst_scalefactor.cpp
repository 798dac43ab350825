// The device pixel ratio that the program starts with for what the environment and the
// screen ask for, the warning it gives, and the window size that the fitting works from.

#include "Application.h"
#include "Help.h"
#include "HighDpi.h"
#include "MainWindow.h"

#include <QTest>

#include <optional>

namespace {

// Every screen here is made of the window's own size, so that a larger or smaller
// window changes the figures and not what the rows are about.
constexpr QSize Window = UnscaledWindowSize;
// A size of whole windows plus spare pixels; a negative spare gives a screen that just misses.
// With the window of 222 x 338, Windows(5, 3, 170, 10) is 1280 x 1024 and Windows(3, 3, 0, -1) is
// 666 x 1013.
constexpr QSize Windows(int across, int down, int moreAcross = 0, int moreDown = 0) {
    return {Window.width() * across + moreAcross, Window.height() * down + moreDown};
}

// Room for three windows down and five across, with 10 pixels to spare below, less than
// any frame: for the window of 222 x 338, a 1280 x 1024 screen.
constexpr QSize ThreeHigh = Windows(5, 3, 170, 10);

// That screen at 96 DPI with no frame, and nothing asked: the rows below change what
// they are about.
struct Setup {
    // Its factors are optional: left alone they are unset, which is not the same as set to an
    // empty text.
    ScaleRequest request;
    ScreenFacts facts{ThreeHighScreen()};
    int index{0};

    static ScreenFacts ThreeHighScreen() {
        ScreenFacts facts;
        facts.name = QStringLiteral("screen");
        facts.available = ThreeHigh;
        return facts;
    }

    // Each setter returns the object itself, so that a row can chain them on a temporary; the row
    // copies the result before the temporary goes.
    Setup& Scale(const char* given) { request.scaleFactor = QString::fromUtf8(given); return *this; }
    Setup& Screens(const char* given) { request.screenFactors = QString::fromUtf8(given); return *this; }
    Setup& FontDpi(const char* given) { request.fontDpi = QString::fromUtf8(given); return *this; }
    Setup& NoDpiScaling() { request.dpiScaling = false; return *this; }
    Setup& Dpi(double dpi) { facts.logicalDpi = dpi; return *this; }
    Setup& Available(QSize size) { facts.available = size; return *this; }
    Setup& Frame(QMargins frame) { facts.frame = frame; return *this; }
    // The two go together: the drawn frame is multiplied by the ratio along with the window, while
    // the one given to Frame() counts once, whatever the ratio.
    Setup& Output(int scale, QMargins drawn) { facts.outputScale = scale; facts.drawnFrame = drawn; return *this; }
    Setup& Screen(const char* name, int at) { facts.name = QString::fromUtf8(name); index = at; return *this; }
};

// Openbox's frame round the window at 96 DPI: a 1-pixel border and a 20-pixel title bar.
constexpr QMargins Openbox{1, 21, 1, 1};

// The texts must match the program's warnings to the letter. The sources are put in first and the
// number by a second arg(), so the sources must hold no %1 or %2 of their own.
QString TooLarge(const QString& sources, int used) {
    return QStringLiteral("falquin: %1 would make the window larger than the screen; using %2").arg(sources).arg(used);
}
// `asked` is the scale before rounding, which can differ from the figure in `sources`: Xft.dpi=120
// asks for 1.25.
QString Fraction(const QString& sources, const char* asked, int used) {
    return QStringLiteral("falquin: %1 asks for a scale of %2, not a whole number; using %3")
        .arg(sources, QLatin1String(asked)).arg(used);
}
QString NotAFactor(const QString& given, int used) {
    return QStringLiteral("falquin: %1 is not a number of at least 1; using %2").arg(given).arg(used);
}

}  // namespace

// Lets QtTest keep a Setup in a data column. It has to stand at global scope, after the type is
// complete.
Q_DECLARE_METATYPE(Setup)

class tst_ScaleFactor : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs the two by name: it runs choice_data() first, then choice() once for each row.
    void choice_data();
    void choice();
    void namedScreenIsNamedInTheWarning();
    void requestReadsTheEnvironment();
    void fitting_data();
    void fitting();
    void unscaledSizeIsTheWindowsSize();
};

void tst_ScaleFactor::choice_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QString>("warning");

    // Three windows would fit here, yet the ratio stays 1: what fits is only a ceiling on what is
    // asked, not a goal.
    QTest::newRow("nothing asked") << Setup() << 1 << QString();

    // QT_SCALE_FACTOR.
    QTest::newRow("QT_SCALE_FACTOR 1") << Setup().Scale("1") << 1 << QString();
    QTest::newRow("QT_SCALE_FACTOR 2") << Setup().Scale("2") << 2 << QString();
    // 3 x 338 = 1014 of the 1024 pixels; a fourth window would need 1352.
    QTest::newRow("QT_SCALE_FACTOR 3 just fits") << Setup().Scale("3") << 3 << QString();
    QTest::newRow("QT_SCALE_FACTOR 4") << Setup().Scale("4") << 3 << TooLarge("QT_SCALE_FACTOR=4", 3);
    QTest::newRow("QT_SCALE_FACTOR 1000") << Setup().Scale("1000") << 3 << TooLarge("QT_SCALE_FACTOR=1000", 3);
    // A finite double that no int can hold, so it has to be limited before it is converted; it
    // counts as too large, not as no number.
    QTest::newRow("QT_SCALE_FACTOR beyond an int") << Setup().Scale("1e300") << 3 << TooLarge("QT_SCALE_FACTOR=1e300", 3);
    QTest::newRow("QT_SCALE_FACTOR rounds up") << Setup().Scale("1.5") << 2 << Fraction("QT_SCALE_FACTOR=1.5", "1.5", 2);
    QTest::newRow("QT_SCALE_FACTOR rounds down") << Setup().Scale("2.4") << 2 << Fraction("QT_SCALE_FACTOR=2.4", "2.4", 2);
    // 3.5 rounds to 4, which does not fit. Only one warning is given, and being too large takes
    // precedence over being a fraction.
    QTest::newRow("QT_SCALE_FACTOR rounds to too large") << Setup().Scale("3.5") << 3 << TooLarge("QT_SCALE_FACTOR=3.5", 3);
    // 0.5 is refused for being below 1 and is not rounded up to it. 1e999 overflows a double,
    // unlike 1e300 above, and so counts as no number.
    for (const char* given : {"0", "-1", "0.5", "big", "inf", "nan", "1e999"})
        QTest::newRow(qPrintable(QStringLiteral("QT_SCALE_FACTOR '%1'").arg(given)))
            << Setup().Scale(given) << 1 << NotAFactor(QStringLiteral("QT_SCALE_FACTOR=") + given, 1);
    // The frame adds 21 + 1 pixels to the height: 1014 + 22 = 1036 is over 1024, while 676 + 22 =
    // 698 fits.
    QTest::newRow("the frame counts: 3 fits only without one")
        << Setup().Scale("3").Frame(Openbox) << 2 << TooLarge("QT_SCALE_FACTOR=3", 2);
    // On 200 x 300 not even one window fits, but the ratio never goes below 1.
    QTest::newRow("a screen smaller than the window")
        << Setup().Scale("2").Available(Window - QSize(22, 38)) << 1 << TooLarge("QT_SCALE_FACTOR=2", 1);

    // QT_SCREEN_SCALE_FACTORS, alone, by order and by name.
    QTest::newRow("QT_SCREEN_SCALE_FACTORS 1000")
        << Setup().Screens("1000") << 3 << TooLarge("QT_SCREEN_SCALE_FACTORS=1000", 3);
    QTest::newRow("QT_SCREEN_SCALE_FACTORS 100")
        << Setup().Screens("100") << 3 << TooLarge("QT_SCREEN_SCALE_FACTORS=100", 3);
    QTest::newRow("QT_SCREEN_SCALE_FACTORS 4, framed")
        << Setup().Screens("4").Frame(Openbox) << 2 << TooLarge("QT_SCREEN_SCALE_FACTORS=4", 2);
    QTest::newRow("QT_SCREEN_SCALE_FACTORS 1.5")
        << Setup().Screens("1.5") << 2 << Fraction("QT_SCREEN_SCALE_FACTORS=1.5", "1.5", 2);
    QTest::newRow("QT_SCREEN_SCALE_FACTORS second of two")
        << Setup().Screens("3;2").Screen("HDMI-1", 1) << 2 << QString();
    // A screen with no entry in the list gets factor 1, without a warning.
    QTest::newRow("QT_SCREEN_SCALE_FACTORS past the list")
        << Setup().Screens("3").Screen("HDMI-1", 1) << 1 << QString();
    // The name decides, not the order: index 0 would pick the entry of VGA-1 and give 1.
    QTest::newRow("QT_SCREEN_SCALE_FACTORS by name")
        << Setup().Screens("VGA-1=1;HDMI-1=2").Screen("HDMI-1", 0) << 2 << QString();
    QTest::newRow("QT_SCREEN_SCALE_FACTORS by name, too large")
        << Setup().Screens("VGA-1=1;HDMI-1=8").Screen("HDMI-1", 0) << 3
        << TooLarge("QT_SCREEN_SCALE_FACTORS=VGA-1=1;HDMI-1=8", 3);
    QTest::newRow("QT_SCREEN_SCALE_FACTORS names another screen")
        << Setup().Screens("VGA-1=8").Screen("HDMI-1", 0) << 1 << QString();
    QTest::newRow("QT_SCREEN_SCALE_FACTORS not a number")
        << Setup().Screens("x") << 1 << NotAFactor("QT_SCREEN_SCALE_FACTORS=x", 1);
    // The factors multiply to 4, and the warning names both sources.
    QTest::newRow("QT_SCREEN_SCALE_FACTORS times QT_SCALE_FACTOR")
        << Setup().Scale("2").Screens("2") << 3 << TooLarge("QT_SCALE_FACTOR=2 with QT_SCREEN_SCALE_FACTORS=2", 3);

    // The DPI: Xft.dpi, or QT_FONT_DPI in its place; a screen factor replaces either.
    QTest::newRow("Xft.dpi 192") << Setup().Dpi(192) << 2 << QString();
    // 288 / 96 = 3, and 3 x 338 + 46 = 1060 is too tall.
    QTest::newRow("Xft.dpi 288, framed") << Setup().Dpi(288).Frame({1, 45, 1, 1}) << 2 << TooLarge("Xft.dpi=288", 2);
    QTest::newRow("Xft.dpi 120") << Setup().Dpi(120) << 1 << Fraction("Xft.dpi=120", "1.25", 1);
    QTest::newRow("Xft.dpi 144") << Setup().Dpi(144) << 2 << Fraction("Xft.dpi=144", "1.5", 2);
    QTest::newRow("QT_FONT_DPI 192 in place of Xft.dpi") << Setup().Dpi(96).FontDpi("192") << 2 << QString();
    // 480 / 96 = 5 is cut to 3. The DPI of 192 is neither multiplied in nor named in the warning.
    QTest::newRow("QT_FONT_DPI 480") << Setup().Dpi(192).FontDpi("480") << 3 << TooLarge("QT_FONT_DPI=480", 3);
    QTest::newRow("QT_FONT_DPI no number: the platform's DPI")
        << Setup().Dpi(192).FontDpi("many") << 2 << QString();
    QTest::newRow("QT_SCALE_FACTOR times Xft.dpi")
        << Setup().Scale("2").Dpi(192) << 3 << TooLarge("QT_SCALE_FACTOR=2 with Xft.dpi=192", 3);
    QTest::newRow("a screen factor replaces the DPI") << Setup().Dpi(288).Screens("1") << 1 << QString();
    QTest::newRow("DPI scaling turned off") << Setup().Dpi(288).NoDpiScaling() << 1 << QString();

    // A Wayland output's own scale, with the frame that the toolkit draws round it.
    const QMargins drawn{3, 30, 3, 3};
    QTest::newRow("output scale 2")
        << Setup().Output(2, drawn) << 2 << QString();
    // The drawn frame grows too: 3 x (338 + 33) = 1113 is over 1024, while 2 x 371 = 742 fits.
    QTest::newRow("output scale 3 with the drawn frame")
        << Setup().Output(3, drawn) << 2 << TooLarge("the Wayland output's scale 3", 2);
    QTest::newRow("output scale 2 times QT_SCALE_FACTOR 2")
        << Setup().Scale("2").Output(2, drawn) << 2 << TooLarge("QT_SCALE_FACTOR=2 with the Wayland output's scale 2", 2);
    // Only the product is rounded: 1.5 x 2 is exactly 3, so there is no warning. Rounding 1.5
    // first would give 4.
    QTest::newRow("output scale 2 times QT_SCREEN_SCALE_FACTORS 1.5")
        << Setup().Screens("1.5").Output(2, {}) << 3 << QString();
}

void tst_ScaleFactor::choice() {
    QFETCH(Setup, setup);
    QFETCH(int, ratio);
    QFETCH(QString, warning);

    const ScaleChoice choice = ChooseScale(setup.request, setup.facts, setup.index);
    QCOMPARE(choice.ratio, ratio);
    // Rows with an empty QString check that no warning is given.
    QCOMPARE(choice.warning, warning);
}

// With several screens the warning says which one it means.
void tst_ScaleFactor::namedScreenIsNamedInTheWarning() {
    // A screen of 1024 x 768: two windows take 676 of the height, three would need 1014.
    const Setup setup = Setup().Screens("VGA-1=9").Screen("VGA-1", 1).Available(Windows(4, 2, 136, 92));
    // The last argument, left out in choice(), is what puts the screen's name into the warning.
    const ScaleChoice choice = ChooseScale(setup.request, setup.facts, setup.index, true);
    QCOMPARE(choice.ratio, 2);
    QCOMPARE(choice.warning, QStringLiteral("falquin: QT_SCREEN_SCALE_FACTORS=VGA-1=9 would make the window "
                                            "larger than the screen VGA-1; using 2"));
}

// An empty variable counts as not set, as Qt counts it; only "0" turns DPI scaling off.
void tst_ScaleFactor::requestReadsTheEnvironment() {
    // Set but empty, which is different from the unset QT_FONT_DPI below; both must read as no
    // value.
    qputenv("QT_SCALE_FACTOR", "");
    qputenv("QT_SCREEN_SCALE_FACTORS", "VGA-1=2");
    qunsetenv("QT_FONT_DPI");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "1");
    ScaleRequest request = ScaleRequest::FromEnvironment();
    QVERIFY(!request.scaleFactor);
    QCOMPARE(request.screenFactors, std::optional<QString>("VGA-1=2"));
    QVERIFY(!request.fontDpi);
    QVERIFY(request.dpiScaling);
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "144");
    request = ScaleRequest::FromEnvironment();
    QVERIFY(!request.dpiScaling);
    QCOMPARE(request.fontDpi, std::optional<QString>("144"));
    // The environment belongs to the whole process, so the variables are removed before the next
    // test function runs.
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI", "QT_ENABLE_HIGHDPI_SCALING"})
        qunsetenv(name);
}

void tst_ScaleFactor::fitting_data() {
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QMargins>("drawnFrame");
    QTest::addColumn<int>("fitting");

    QTest::newRow("three high and more: the height decides") << ThreeHigh << QMargins() << QMargins() << 3;
    QTest::newRow("exactly three windows high") << Windows(3, 3) << QMargins() << QMargins() << 3;
    // 1013 pixels for the 1014 that three windows need; an exact fit, as in the row above, still
    // counts.
    QTest::newRow("one pixel short") << Windows(3, 3, 0, -1) << QMargins() << QMargins() << 2;
    // 555 pixels across hold two windows of 222, though twelve fit down: the smaller count wins.
    QTest::newRow("the width decides") << Windows(2, 12, Window.width() / 2) << QMargins() << QMargins() << 2;
    QTest::newRow("six high, many across") << Windows(17, 6, 0, Window.height() / 3) << QMargins() << QMargins() << 6;
    // The frame is added once: 666 + 2 across and 1014 + 22 down, which is exactly the screen. The
    // next two rows each take one pixel away.
    QTest::newRow("three high with a frame") << Windows(3, 3, 2, 22) << Openbox << QMargins() << 3;
    QTest::newRow("a frame one pixel too tall") << Windows(3, 3, 2, 21) << Openbox << QMargins() << 2;
    QTest::newRow("a frame too wide") << Windows(3, 3, 1, 22) << Openbox << QMargins() << 2;
    // Here the margins are multiplied by the ratio: 3 x (3 + 3) = 18 across and 3 x (30 + 3) = 99
    // down.
    QTest::newRow("a drawn frame grows with the ratio")
        << Windows(3, 3, 18, 99) << QMargins() << QMargins(3, 30, 3, 3) << 3;
    QTest::newRow("a drawn frame a pixel short")
        << Windows(3, 3, 18, 98) << QMargins() << QMargins(3, 30, 3, 3) << 2;
    QTest::newRow("smaller than the window") << Window - QSize(22, 38) << QMargins() << QMargins() << 1;
    QTest::newRow("no screen area") << QSize(0, 0) << QMargins() << QMargins() << 1;
    // The frame leaves less than nothing, 1024 - 5000, and the result is still 1.
    QTest::newRow("a frame larger than the screen") << ThreeHigh << QMargins(0, 5000, 0, 0) << QMargins() << 1;
}

void tst_ScaleFactor::fitting() {
    QFETCH(QSize, available);
    QFETCH(QMargins, frame);
    QFETCH(QMargins, drawnFrame);
    QFETCH(int, fitting);
    ScreenFacts facts;
    facts.available = available;
    facts.frame = frame;
    facts.drawnFrame = drawnFrame;
    QCOMPARE(FittingFactor(UnscaledWindowSize, facts), fitting);
}

// Ties the constant that the fitting works from to the real form: a change to the form's size must
// be made in UnscaledWindowSize too. size() leaves out the window manager's frame.
void tst_ScaleFactor::unscaledSizeIsTheWindowsSize() {
    TForm1 form;
    TFormHelp help(&form);
    form.SetFormHelp(&help);
    QCOMPARE(form.size(), UnscaledWindowSize);
}

// The last test makes widgets, which need an application object, so this one is made first and
// outlives the tests.
int main(int argc, char** argv) {
    TApplication application(argc, argv);
    tst_ScaleFactor test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scalefactor.moc"

// Both windows at the whole scale factor the test runs at (QT_SCALE_FACTOR): every pixel
// but the text is the model's buffer enlarged in whole blocks, in every look of the
// buttons, and the help window's Cancel glyph is its picture, each pixel one block.

#include "Help.h"
#include "HelpLayout.h"
#include "WindowTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <array>

namespace {

int Factor() { return qEnvironmentVariableIntValue("QT_SCALE_FACTOR") > 0 ? qEnvironmentVariableIntValue("QT_SCALE_FACTOR") : 1; }

// The window's picture with every text taken out, so that only the buffer shows.
QImage WithoutText(QWidget& window) {
    for (QLabel* label : window.findChildren<QLabel*>()) label->setText({});
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) button->setText({});
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the picture differs from the buffer's image enlarged `factor` times, each pixel
// a block; empty when it does not.
QString EnlargedMismatch(const QImage& shown, const QImage& buffer, int factor) {
    if (shown.size() != buffer.size() * factor)
        return QString("shown %1 x %2 for a buffer of %3 x %4")
            .arg(shown.width()).arg(shown.height()).arg(buffer.width()).arg(buffer.height());
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if ((shown.pixel(x, y) | 0xff000000u) != (buffer.pixel(x / factor, y / factor) | 0xff000000u))
                return QString("device pixel (%1, %2): %3, not %4")
                    .arg(x).arg(y).arg(shown.pixel(x, y), 8, 16).arg(buffer.pixel(x / factor, y / factor), 8, 16);
    return {};
}

// The Close button's X as the art draws it, written out once: m is dark red.
constexpr std::array<const char*, 18> CloseGlyph{
    "..................", "..................", "..mm..........mm..", "..mmm........mmm..",
    "...mmm......mmm...", "....mmm....mmm....", ".....mmm..mmm.....", "......mmmmmm......",
    ".......mmmm.......", ".......mmmm.......", "......mmmmmm......", ".....mmm..mmm.....",
    "....mmm....mmm....", "...mmm......mmm...", "..mmm........mmm..", "..mm..........mm..",
    "..................", "..................",
};
constexpr QRgb DarkRed = 0xff800000;
// Beside its caption the glyph stands 3 pixels from the button's left, in the middle of
// its 23 rows.
constexpr QPoint CancelGlyphOffset{3, 2};

}  // namespace

class tst_WindowPixels : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QVERIFY2(WindowsLeftOver().isEmpty(), qPrintable(WindowsLeftOver())); }

    void mainWindowIsItsBufferEnlarged_data();
    void mainWindowIsItsBufferEnlarged();
    void helpWindowIsItsBufferEnlarged();
    void helpCancelGlyphIsExact();
};

void tst_WindowPixels::mainWindowIsItsBufferEnlarged_data() {
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("held");  // the button held down, or -1
    QTest::newRow("idle") << false << -1;
    QTest::newRow("running") << true << -1;
    QTest::newRow("Start held down") << false << static_cast<int>(Button::Start);
    QTest::newRow("rotate held down") << true << static_cast<int>(Button::Rotate);
}

void tst_WindowPixels::mainWindowIsItsBufferEnlarged() {
    QFETCH(bool, started);
    QFETCH(int, held);
    TForm1 window(1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (started) QTest::mouseClick(window.findChild<QToolButton*>(ObjectName(Button::Start)), Qt::LeftButton);
    if (held >= 0) window.findChild<QToolButton*>(ObjectName(static_cast<Button>(held)))->setDown(true);
    const QImage shown = WithoutText(window);
    const QString wrong = EnlargedMismatch(shown, window.Painter().Image(), Factor());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_WindowPixels::helpWindowIsItsBufferEnlarged() {
    TFormHelp help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QTest::keyPress(help.findChild<QPushButton*>(), Qt::Key_Space);  // held down by the keyboard
    const QImage shown = WithoutText(help);
    const QString wrong = EnlargedMismatch(shown, help.Image(), Factor());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    help.hide();
}

void tst_WindowPixels::helpCancelGlyphIsExact() {
    TFormHelp help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    const QImage shown = help.grab().toImage();
    const int factor = Factor();
    QCOMPARE(shown.width(), HelpLayout.ClientWidth * factor);
    const QPoint origin = help.findChild<QPushButton*>()->geometry().topLeft() + CancelGlyphOffset;
    for (int y = 0; y < static_cast<int>(CloseGlyph.size()); ++y)
        for (int x = 0; x < 18; ++x)
            for (int d = 0; d < factor * factor; ++d) {
                const QPoint device = (origin + QPoint(x, y)) * factor + QPoint(d % factor, d / factor);
                const bool red = (shown.pixel(device) | 0xff000000u) == DarkRed;
                QVERIFY2(red == (CloseGlyph[static_cast<std::size_t>(y)][x] == 'm'),
                         qPrintable(QString("glyph pixel (%1, %2), device (%3, %4)").arg(x).arg(y).arg(device.x()).arg(device.y())));
            }
    help.hide();
}

QTEST_MAIN(tst_WindowPixels)
#include "tst_windowpixels.moc"

// What the player saw stays on the screen, cell for cell, when the window loses and
// regains the focus: to another window, to the help window, to the Close question. The
// figure resting out of the glass after a refused step is the case that shows it, since
// the glass does not hold it then.

#include "ModalAnswer.h"
#include "WindowTestSupport.h"

#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace {

constexpr std::uint8_t KindI = 5;

struct Program : TestProgram {
    Program() : TestProgram(SeedWhoseFirstFigureIs(KindI)) {}
};

// Empty when the screen shows the glass as the painter's image `shown` held it.
QString ScreenMismatch(const QImage& screen, const QImage& shown) {
    return ImageMismatch(screen, shown, GlassPainter::GlassArea());
}

}  // namespace

class tst_Focus : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void focusChangeKeepsTheFigureShown_data();
    void focusChangeKeepsTheFigureShown();
};

void tst_Focus::cleanup() {
    const QString left = WindowsLeftOver();
    QVERIFY2(left.isEmpty(), qPrintable("windows left over: " + left));
}

void tst_Focus::focusChangeKeepsTheFigureShown_data() {
    QTest::addColumn<QString>("away");
    QTest::newRow("another window") << "another window";
    QTest::newRow("help") << "help";
    QTest::newRow("close question") << "close question";
}

void tst_Focus::focusChangeKeepsTheFigureShown() {
    QFETCH(QString, away);
    Program program;
    program.Form1.show();
    program.Form1.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.Form1));

    // The lying I enters, the game pauses, and Space drops it to the floor: its last
    // step is refused and it rests out of the glass, shown where it stands.
    program.Click(Button::Start);
    program.Form1.Timer1Timer();
    program.Click(Button::Pause);
    QTest::keyClick(program.Form1.windowHandle(), Qt::Key_Space);
    QVERIFY(!program.Form1.State().Figure.InGlass);
    const CellPainter::ShownCells shown = program.Form1.Painter().Cells().ShownGlass();
    const QImage shownImage = program.Form1.Painter().Image().copy();
    const std::uint8_t figure = program.Form1.State().Figure.FigureColor;
    QCOMPARE(std::count(shown.begin() + Glass::Index(GlassRows, 1), shown.end(), figure), 4);
    QString wrong = ScreenMismatch(program.Screen(), shownImage);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    if (away == "another window") {
        QWidget other;
        other.setWindowTitle("other");
        other.resize(50, 50);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCoreApplication::processEvents();
        wrong = ScreenMismatch(program.Screen(), shownImage);
        QVERIFY2(wrong.isEmpty(), qPrintable("while away: " + wrong));
    } else {
        const bool help = away == "help";
        QString whileOpen = "never opened";
        ModalAnswer answer(help ? ModalAnswer::Close() : ModalAnswer::Press(QMessageBox::No),
                           [&](QWidget*) {
                               QCoreApplication::processEvents();
                               whileOpen = ScreenMismatch(program.Screen(), shownImage);
                           });
        program.Click(help ? Button::Help : Button::Close);
        QVERIFY2(whileOpen.isEmpty(), qPrintable("while open: " + whileOpen));
    }

    program.Form1.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.Form1));
    QCoreApplication::processEvents();
    QVERIFY(program.Form1.Painter().Cells().ShownGlass() == shown);
    wrong = ScreenMismatch(program.Screen(), shownImage);
    QVERIFY2(wrong.isEmpty(), qPrintable("back: " + wrong));
}

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    application.setAttribute(Qt::AA_Use96Dpi, true);
    tst_Focus test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_focus.moc"

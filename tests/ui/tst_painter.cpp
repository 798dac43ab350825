// The painter: the glass and the preview drawn pixel by pixel into the window's image,
// only the cells that changed, and the screen showing what the painter says it drew.

#include "GlassText.h"
#include "WindowTestSupport.h"

#include <QTest>
#include <QToolButton>

#include <cstdint>

namespace {

constexpr std::uint32_t AnySeed = 7;

GameState StateWithGlass(const char* picture, std::uint8_t nextKind, std::uint8_t nextColor) {
    GameState state;
    if (!GlassFromText(picture, state.Glass)) qFatal("bad glass picture");
    state.NextKind = nextKind;
    state.NextColor = nextColor;
    return state;
}

GlassPainter PlacedPainter() {
    GlassPainter painter;
    painter.Place({222, 338}, {171, 100});
    return painter;
}

}  // namespace

class tst_Painter : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void paintsCellsPixelForPixel_data();
    void paintsCellsPixelForPixel();
    void previewShowsTheNextShape_data();
    void previewShowsTheNextShape();
    void drawsOnlyTheCellsThatChanged();
    void firstPaintShowsTheWholeEmptyGlass();
    void stepOfALyingIDrawsTwoCellsAndReachesTheScreen();
    void paintBehindAButtonKeepsTheGlassAsShown();
};

void tst_Painter::cleanup() {
    const QString left = WindowsLeftOver();
    QVERIFY2(left.isEmpty(), qPrintable("windows left over: " + left));
}

void tst_Painter::paintsCellsPixelForPixel_data() {
    QTest::addColumn<bool>("inGlass");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QRgb>("fill");
    QTest::newRow("glass (23, 1) red") << true << 23 << 1 << true << qRgb(255, 0, 0);
    QTest::newRow("glass (23, 10) yellow") << true << 23 << 10 << true << qRgb(255, 255, 0);
    QTest::newRow("glass (22, 5) silver") << true << 22 << 5 << true << Silver;
    QTest::newRow("glass (23, 2) empty") << true << 23 << 2 << false << Navy;
    QTest::newRow("glass (1, 1) empty") << true << 1 << 1 << false << Navy;
    QTest::newRow("preview (1, 2) blue") << false << 1 << 2 << true << qRgb(0, 0, 255);
    QTest::newRow("preview (2, 1) blue") << false << 2 << 1 << true << qRgb(0, 0, 255);
    QTest::newRow("preview (1, 1) empty") << false << 1 << 1 << false << Silver;
    QTest::newRow("preview (2, 4) empty") << false << 2 << 4 << false << Silver;
}

void tst_Painter::paintsCellsPixelForPixel() {
    QFETCH(bool, inGlass);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, filled);
    QFETCH(QRgb, fill);
    GlassPainter painter = PlacedPainter();
    painter.FormPaint(StateWithGlass("....1.....\n"
                                     "2........7\n",
                                     /* T */ 0, /* blue */ 4));
    const int side = inGlass ? 14 : 9;
    const int left = inGlass ? GlassLeft(col) : PreviewLeft(col);
    const int top = inGlass ? GlassTop(row) : PreviewTop(row);
    const QString wrong = CellMismatch(painter.Image(), left, top, side, fill, filled);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_Painter::previewShowsTheNextShape_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("color");
    QTest::addColumn<QString>("cells");
    QTest::newRow("I") << 5 << 3 << "1111 0000";
    QTest::newRow("O") << 6 << 6 << "1100 1100";
    QTest::newRow("T") << 0 << 2 << "0100 1110";
    QTest::newRow("O in silver") << 6 << 1 << "1100 1100";
}

void tst_Painter::previewShowsTheNextShape() {
    QFETCH(int, kind);
    QFETCH(int, color);
    QFETCH(QString, cells);
    GlassPainter painter = PlacedPainter();
    painter.FormPaint(StateWithGlass("", std::uint8_t(kind), std::uint8_t(color)));
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= 4; ++j) {
            const bool filled = cells[5 * (i - 1) + (j - 1)] == '1';
            const QString wrong = CellMismatch(painter.Image(), PreviewLeft(j), PreviewTop(i), 9,
                                               filled ? CellColors[color] : Silver, filled);
            QVERIFY2(wrong.isEmpty(), qPrintable(QString("(%1, %2): %3").arg(i).arg(j).arg(wrong)));
        }
    }
}

void tst_Painter::drawsOnlyTheCellsThatChanged() {
    GlassPainter painter = PlacedPainter();
    GameState state = StateWithGlass("2222.22222\n", 5, 3);
    painter.GlassChanged(state);
    QCOMPARE(painter.DrawnGlassCells(), 230);

    painter.GlassChanged(state);
    QCOMPARE(painter.DrawnGlassCells(), 0);

    // A row removal moves a cell from one figure colour to another: drawn whole anew.
    state.Glass.Cell(23, 1) = 5;
    painter.GlassChanged(state);
    QCOMPARE(painter.DrawnGlassCells(), 1);
    QVERIFY(painter.ShownGlass() == state.Glass.Cells);
    QString wrong =
        CellMismatch(painter.Image(), GlassLeft(1), GlassTop(23), 14, CellColors[5], true);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    painter.FormPaint(state);
    QCOMPARE(painter.DrawnGlassCells(), 230);

    painter.InvalidateShown();
    state.Glass.Clear();
    painter.GlassChanged(state);
    QCOMPARE(painter.DrawnGlassCells(), 230);
    wrong = GlassMismatch(painter.Image(), state.Glass);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_Painter::firstPaintShowsTheWholeEmptyGlass() {
    TestProgram program(AnySeed);
    QVERIFY(program.Show());
    QCOMPARE(program.Form1.Painter().DrawnGlassCells(), 230);
    QVERIFY(program.Form1.Painter().ShownGlass() == program.Form1.State().Glass.Cells);
    const QImage screen = program.Screen();
    QVERIFY2(GlassMismatch(screen, program.Form1.State().Glass).isEmpty(), "screen");
    const QRect preview(171, 100, 36, 18);
    QCOMPARE(screen.copy(preview).convertToFormat(QImage::Format_RGB32),
             program.Form1.Painter().Image().copy(preview));


    // A later paint of the whole window shows what was drawn and draws nothing anew.
    program.Click(WindowButton::Start);
    program.Tick();
    const int drawn = program.Form1.Painter().DrawnGlassCells();
    QVERIFY(drawn < 230);
    program.Form1.repaint();
    QCOMPARE(program.Form1.Painter().DrawnGlassCells(), drawn);
    QVERIFY(program.Form1.Painter().ShownGlass() == program.Form1.State().Glass.Cells);
}

void tst_Painter::stepOfALyingIDrawsTwoCellsAndReachesTheScreen() {
    TestProgram program(SeedWhoseFirstFigureIs(5));
    QVERIFY(program.Show());
    program.Click(WindowButton::Start);
    program.Tick();  // the I enters lying in row 1, columns 6 to 9
    program.Key(Qt::Key_Left);
    const QImage before = program.Screen();

    program.Key(Qt::Key_Right);
    QCOMPARE(program.Form1.Painter().DrawnGlassCells(), 2);
    const QImage screen = program.Screen();
    const QRgb figure = CellColors[program.Form1.State().Figure.FigureColor];
    QVERIFY(CellMismatch(before, GlassLeft(5), GlassTop(1), 14, figure, true).isEmpty());
    QString wrong = CellMismatch(screen, GlassLeft(5), GlassTop(1), 14, Navy, false);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    wrong = CellMismatch(screen, GlassLeft(9), GlassTop(1), 14, figure, true);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// A figure that rests out of the glass is still on the screen. A paint that the window
// system asks for behind one button must not make the painter believe it has gone: the
// next step would then leave its cells on the screen.
void tst_Painter::paintBehindAButtonKeepsTheGlassAsShown() {
    TestProgram program(1);
    QVERIFY(program.Show());
    program.Click(WindowButton::Start);
    program.Tick();
    program.Key(Qt::Key_Space);
    QVERIFY(!program.Form1.State().Figure.InGlass);

    program.Button(WindowButton::Pause)->repaint();
    const QImage screen = program.Screen();
    for (int r = 1; r <= GlassRows; ++r) {
        for (int c = 1; c <= GlassCols; ++c) {
            const QString wrong = ShownCellMismatch(screen, program.Form1.Painter(), r, c);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        }
    }
}

int main(int argc, char** argv) {
    const auto application = TProgram::MakeApplication(argc, argv);
    application->setAttribute(Qt::AA_Use96Dpi, true);
    tst_Painter test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_painter.moc"

// The Qt painter: its image showing the painter's buffer, and the screen showing what the
// painter says it drew, the whole glass at first and only the changed cells after a step.

#include "GlassText.h"
#include "WindowTestSupport.h"

#include <QTest>
#include <QToolButton>

#include <cstdint>

namespace {

constexpr std::uint32_t AnySeed = 7;

}  // namespace

class tst_Painter : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void imageShowsThePaintersBufferPixelForPixel();
    void firstPaintShowsTheWholeEmptyGlass();
    void stepOfALyingIDrawsTwoCellsAndReachesTheScreen();
    void paintBehindAButtonKeepsTheGlassAsShown();
};

void tst_Painter::cleanup() {
    const QString left = WindowsLeftOver();
    QVERIFY2(left.isEmpty(), qPrintable("windows left over: " + left));
}

// What the Qt side adds to the painter: an image of the client area over its buffer, in
// which every pixel is the buffer's, and which follows every later paint. The pixels a
// cell is drawn with are the painter's own test's.
void tst_Painter::imageShowsThePaintersBufferPixelForPixel() {
    GlassPainter painter;
    const WindowLayout& layout = MainWindowLayout;
    painter.Place({layout.ClientWidth, layout.ClientHeight}, {layout.PreviewTopLeft.X, layout.PreviewTopLeft.Y});
    GameState state;
    QVERIFY(GlassFromText("....1.....\n"
                          "2........7\n", state.Glass));
    state.NextKind = 0;
    state.NextColor = 4;
    const auto mismatch = [&]() -> QString {
        const QImage& image = painter.Image();
        if (image.size() != QSize(painter.Cells().Width(), painter.Cells().Height())) return "image size";
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != painter.Cells().Pixels()[y * image.width() + x])
                    return QString("pixel (%1, %2)").arg(x).arg(y);
        return {};
    };
    painter.Cells().Paint(state, Repaint::Full);
    QString wrong = mismatch();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    state.Glass.Cell(23, 1) = 5;
    state.NextKind = 5;
    painter.Cells().Paint(state, Repaint::ChangedCells);
    wrong = mismatch();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    const QPoint middle = GlassPainter::ToQRect(CellPainter::GlassCell(23, 1)).center();
    QCOMPARE(painter.Image().pixel(middle), CellPainter::Palette[5]);
}

void tst_Painter::firstPaintShowsTheWholeEmptyGlass() {
    TestProgram program(AnySeed);
    QVERIFY(program.Show());
    QCOMPARE(program.Form1.Painter().Cells().DrawnGlassCells(), GlassCellCount);
    QVERIFY(program.Form1.Painter().Cells().ShownGlass() == program.Form1.State().Glass.Cells);
    const QString wrong = GlassMismatch(program.Screen(), program.Form1);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // A later paint of the whole window shows what was drawn and draws nothing anew.
    program.Click(Button::Start);
    program.Tick();
    const int drawn = program.Form1.Painter().Cells().DrawnGlassCells();
    QVERIFY(drawn < GlassCellCount);
    program.Form1.repaint();
    QCOMPARE(program.Form1.Painter().Cells().DrawnGlassCells(), drawn);
    QVERIFY(program.Form1.Painter().Cells().ShownGlass() == program.Form1.State().Glass.Cells);
}

void tst_Painter::stepOfALyingIDrawsTwoCellsAndReachesTheScreen() {
    TestProgram program(SeedWhoseFirstFigureIs(5));
    QVERIFY(program.Show());
    program.Click(Button::Start);
    program.Tick();  // the I enters lying in row 1, columns 6 to 9
    program.Key(Qt::Key_Left);
    const QImage before = program.Screen();

    program.Key(Qt::Key_Right);
    QCOMPARE(program.Form1.Painter().Cells().DrawnGlassCells(), 2);
    const GameState& state = program.Form1.State();
    QCOMPARE(state.Glass.Cell(1, 5), EmptyCell);
    QCOMPARE(state.Glass.Cell(1, 9), state.Figure.FigureColor);
    QVERIFY(ImageMismatch(before, program.Screen(), GlassPainter::ToQRect(CellPainter::GlassCell(1, 5))) != "");
    const QString wrong = GlassMismatch(program.Screen(), program.Form1);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// A figure that rests out of the glass is still on the screen. A paint that the window
// system asks for behind one button must not make the painter believe it has gone: the
// next step would then leave its cells on the screen.
void tst_Painter::paintBehindAButtonKeepsTheGlassAsShown() {
    TestProgram program(1);
    QVERIFY(program.Show());
    program.Click(Button::Start);
    program.Tick();
    program.Key(Qt::Key_Space);
    QVERIFY(!program.Form1.State().Figure.InGlass);

    program.Button(Button::Pause)->repaint();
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

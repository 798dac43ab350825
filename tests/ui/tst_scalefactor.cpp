// The scale factor that the program starts with for what QT_SCALE_FACTOR says, and the
// window size that the fitting works from.

#include "Application.h"
#include "Help.h"
#include "HighDpi.h"
#include "MainWindow.h"

#include <QTest>

class tst_ScaleFactor : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void fitting_data();
    void fitting();
    void unscaledSizeIsTheWindowsSize();
};

// `fitting` 0: the screens are not known.
void tst_ScaleFactor::choice_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<int>("fitting");
    QTest::addColumn<int>("used");
    QTest::addColumn<QString>("warning");

    const auto notANumber = [](const char* given) {
        return QStringLiteral("falquin: QT_SCALE_FACTOR=%1 is not a number of at least 1; using 1").arg(given);
    };
    const auto tooLarge = [](const char* given, int used) {
        return QStringLiteral("falquin: QT_SCALE_FACTOR=%1 would make the window larger than the screen; using %2")
            .arg(given).arg(used);
    };
    QTest::newRow("1") << "1" << 3 << 1 << QString();
    QTest::newRow("whole, fits") << "2" << 3 << 2 << QString();
    QTest::newRow("just fits") << "3" << 3 << 3 << QString();
    QTest::newRow("fraction rounds down") << "2.4" << 3 << 2 << QString();
    QTest::newRow("fraction rounds up") << "1.5" << 3 << 2 << QString();
    QTest::newRow("unknown screens") << "7" << 0 << 7 << QString();
    QTest::newRow("zero") << "0" << 3 << 1 << notANumber("0");
    QTest::newRow("negative") << "-1" << 3 << 1 << notANumber("-1");
    QTest::newRow("below 1") << "0.5" << 3 << 1 << notANumber("0.5");
    QTest::newRow("words") << "big" << 3 << 1 << notANumber("big");
    QTest::newRow("infinite") << "inf" << 3 << 1 << notANumber("inf");
    QTest::newRow("not a number") << "nan" << 3 << 1 << notANumber("nan");
    QTest::newRow("beyond a double") << "1e999" << 3 << 1 << notANumber("1e999");
    QTest::newRow("one too large") << "4" << 3 << 3 << tooLarge("4", 3);
    QTest::newRow("rounds to too large") << "3.5" << 3 << 3 << tooLarge("3.5", 3);
    QTest::newRow("1000") << "1000" << 3 << 3 << tooLarge("1000", 3);
    QTest::newRow("beyond an int") << "1e300" << 3 << 3 << tooLarge("1e300", 3);
    QTest::newRow("beyond an int, unknown screens") << "1e300" << 0 << (1 << 20) << QString();
    QTest::newRow("small screen") << "2" << 1 << 1 << tooLarge("2", 1);
}

void tst_ScaleFactor::choice() {
    QFETCH(QString, given);
    QFETCH(int, fitting);
    QFETCH(int, used);
    QFETCH(QString, warning);

    const ScaleFactorChoice choice = ChooseScaleFactor(given, fitting);
    QCOMPARE(choice.factor, used);
    QCOMPARE(choice.warning, warning);
}

void tst_ScaleFactor::fitting_data() {
    QTest::addColumn<QSize>("available");
    QTest::addColumn<double>("screenFactor");
    QTest::addColumn<int>("fitting");

    QTest::newRow("1280 x 1024: the height decides") << QSize(1280, 1024) << 1.0 << 3;
    QTest::newRow("exactly three windows high") << QSize(666, 1014) << 1.0 << 3;
    QTest::newRow("one pixel short") << QSize(666, 1013) << 1.0 << 2;
    QTest::newRow("the width decides") << QSize(500, 4000) << 1.0 << 2;
    QTest::newRow("3840 x 2160") << QSize(3840, 2160) << 1.0 << 6;
    QTest::newRow("3840 x 2160 at the screen's own 2") << QSize(3840, 2160) << 2.0 << 3;
    QTest::newRow("smaller than the window") << QSize(200, 300) << 1.0 << 1;
    QTest::newRow("no screen area") << QSize(0, 0) << 1.0 << 1;
}

void tst_ScaleFactor::fitting() {
    QFETCH(QSize, available);
    QFETCH(double, screenFactor);
    QFETCH(int, fitting);
    QCOMPARE(FittingFactor(UnscaledWindowSize, available, screenFactor), fitting);
}

void tst_ScaleFactor::unscaledSizeIsTheWindowsSize() {
    TForm1 form;
    TFormHelp help(&form);
    form.SetFormHelp(&help);
    QCOMPARE(form.size(), UnscaledWindowSize);
}

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    tst_ScaleFactor test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scalefactor.moc"

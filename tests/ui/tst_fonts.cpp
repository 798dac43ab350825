// The texts of both windows fit their places, in the game's fonts and where another font
// stands in for them (run once more with DejaVu alone, FALQUIN_FONTS_MISSING set); and
// the fonts found missing are named by their packages.

#include "Fonts.h"
#include "WindowTestSupport.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

bool FontsMissing() { return qEnvironmentVariableIsSet("FALQUIN_FONTS_MISSING"); }

int TextWidth(const QLabel& label) {
    return label.fontMetrics().horizontalAdvance(QString(label.text()).remove(u'&'));
}

// The right edge of the lowered frame that holds `widget`'s top left corner, inside its
// 1-pixel edge; the window's width where none does.
int RoomRight(const QWidget& window, const QWidget& widget) {
    int right = window.width();
    for (const QWidget* frame : window.findChildren<QWidget*>(QRegularExpression("^Bevel")))
        if (frame->geometry().contains(widget.pos())) right = std::min(right, frame->geometry().right());
    return right;
}

}  // namespace

class tst_Fonts : public QObject {
    Q_OBJECT

private slots:
    void missingFontsAreNamedByPackage();
    void helpTextsFitTheirFrames();
    void helpKeyNamesStopBeforeTheirDescriptions();
    void mainWindowTextsFit();
};

void tst_Fonts::missingFontsAreNamedByPackage() {
    const QStringList missing = MissingFontPackages();
    if (!FontsMissing()) {
        QCOMPARE(missing, QStringList());
        QCOMPARE(MissingFontsWarning(missing), QString());
        return;
    }
    QCOMPARE(missing, QStringList({"fonts-liberation2", "fonts-nanum"}));
    const QString warning = MissingFontsWarning(missing);
    QVERIFY2(warning.startsWith("falquin: ") && warning.endsWith("; install fonts-liberation2 and fonts-nanum"),
             qPrintable(warning));
    QVERIFY(!warning.contains(u'\n'));
}

// Each text is as wide as its box says, and the box ends a pixel inside its frame.
void tst_Fonts::helpTextsFitTheirFrames() {
    TestProgram program;
    const TFormHelp& help = program.FormHelp;
    for (const QLabel* label : help.findChildren<QLabel*>()) {
        if (label->text().isEmpty()) continue;
        const QString name = label->objectName();
        QVERIFY2(TextWidth(*label) <= label->width(), qPrintable(name + " is narrower than its text"));
        QVERIFY2(label->geometry().right() < RoomRight(help, *label),
                 qPrintable(QString("%1 ends at %2, on or past its frame at %3")
                                .arg(name).arg(label->geometry().right()).arg(RoomRight(help, *label))));
    }
}

void tst_Fonts::helpKeyNamesStopBeforeTheirDescriptions() {
    TestProgram program;
    const QList<QLabel*> labels = program.FormHelp.findChildren<QLabel*>();
    for (const QLabel* key : labels)
        for (const QLabel* description : labels)
            if (key != description && key->y() == description->y() && key->x() < description->x() &&
                !key->text().isEmpty())
                QVERIFY2(key->geometry().right() < description->x(),
                         qPrintable(key->objectName() + " runs into " + description->objectName()));
}

// The read-outs and headings inside the window, each caption inside its button.
void tst_Fonts::mainWindowTextsFit() {
    TestProgram program;
    const TForm1& form = program.Form1;
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (label->window() != &form) continue;
        QVERIFY2(TextWidth(*label) <= label->width(), qPrintable(label->objectName()));
        QVERIFY2(label->geometry().right() < form.width(), qPrintable(label->objectName()));
    }
    for (const QToolButton* button : form.findChildren<QToolButton*>()) {
        if (button->text().isEmpty()) continue;
        const int caption = button->fontMetrics().horizontalAdvance(QString(button->text()).remove(u'&'));
        QVERIFY2(caption + button->iconSize().width() + 4 <= button->width(),
                 qPrintable(QString("%1: caption %2 and glyph %3 in %4").arg(button->objectName())
                                .arg(caption).arg(button->iconSize().width()).arg(button->width())));
    }
}

int main(int argc, char** argv) {
    const auto application = TProgram::MakeApplication(argc, argv);
    tst_Fonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fonts.moc"

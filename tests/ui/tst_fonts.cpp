// The texts of both windows fit their places, in the game's fonts and where another font
// stands in for them (run once more with DejaVu alone, FALQUIN_FONTS_MISSING set); and
// the fonts found missing are named by their packages.

#include "Fonts.h"
#include "HelpLayout.h"
#include "Layout.h"
#include "WindowTestSupport.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStyle>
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


// The frames of a window, from its table.
QList<QRect> FramesOf(const QWidget& window) {
    QList<QRect> frames;
    const auto add = [&frames](PixelRect place) { frames.append({place.Left, place.Top, place.Width, place.Height}); };
    if (window.objectName() == ObjectName(HelpWindowName)) {
        for (const HelpItem& item : HelpItems)
            if (IsFrame(item.Kind)) add(item.Place);
    } else {
        for (const ControlRow& row : MainControls)
            if (row.Kind == ControlKind::Frame) add(row.Place);
    }
    return frames;
}

// Where `label` draws its text, in the window: its text's size, placed in its box as
// the label aligns it.
QRect TextRect(const QLabel& label) {
    const QSize text = label.fontMetrics().size(Qt::TextShowMnemonic, label.text());
    const QRect inBox = QStyle::alignedRect(label.layoutDirection(), label.alignment(), text, label.contentsRect());
    return inBox.translated(label.pos());
}

// What is wrong with where `label`'s text stands, or nothing: its text fits its box, and
// stays inside the edge of the smallest frame that holds the box's top-left corner (the
// window, where none does) and off every other text.
QString TextBoxFault(const QWidget& window, const QLabel& label) {
    const QString name = QString("%1 \"%2\"").arg(label.objectName(), label.text());
    const QRect text = TextRect(label);
    if (!label.geometry().contains(text))
        return QString("%1: its text is %2 x %3 in a box of %4 x %5").arg(name).arg(text.width()).arg(text.height())
            .arg(label.width()).arg(label.height());
    QRect room = window.rect();
    for (const QRect& frame : FramesOf(window))
        if (frame.contains(label.pos()) && frame.width() * frame.height() < room.width() * room.height())
            room = frame.adjusted(1, 1, -1, -1);
    if (!room.contains(text))
        return QString("%1: its text reaches column %2 and row %3, past its room's %4 and %5").arg(name)
            .arg(text.right()).arg(text.bottom()).arg(room.right()).arg(room.bottom());
    for (const QLabel* other : window.findChildren<QLabel*>())
        if (other != &label && !other->text().isEmpty() && other->window() == &window &&
            TextRect(*other).intersects(text))
            return QString("%1: its text runs into %2's").arg(name, other->objectName());
    return {};
}

}  // namespace

class tst_Fonts : public QObject {
    Q_OBJECT

private slots:
    void missingFontsAreNamedByPackage();
    void helpTextsFitTheirFrames();
    void helpKeyNamesStopBeforeTheirDescriptions();
    void mainWindowTextsFit();
    void textsStayInTheirBoxes_data();
    void textsStayInTheirBoxes();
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

void tst_Fonts::textsStayInTheirBoxes_data() {
    QTest::addColumn<bool>("help");
    QTest::newRow("main window") << false;
    QTest::newRow("help window") << true;
}

// In height as in width: a text line added under the others, or a read-out's frame made
// lower, is named here rather than shown cut off.
void tst_Fonts::textsStayInTheirBoxes() {
    QFETCH(bool, help);
    TestProgram program;
    const QWidget& window = help ? static_cast<const QWidget&>(program.FormHelp) : program.Form1;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || label->window() != &window) continue;
        const QString fault = TextBoxFault(window, *label);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

int main(int argc, char** argv) {
    const auto application = TProgram::MakeApplication(argc, argv);
    tst_Fonts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_fonts.moc"

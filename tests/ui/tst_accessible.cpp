// What a screen reader hears of the two windows: every button named for what it does,
// and the read-outs named for what they count, telling their values.

#include "WindowTestSupport.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

// Each check builds the program afresh, finds a widget by its object name, asks Qt's accessibility
// layer about it and compares the role, name and description heard with the model's tables. The
// _data slots take their rows from those tables, so a new button or read-out there gets its check
// without a change here. The score check instead plays a scored move and listens before and after
// the tick that shows it.
constexpr std::uint32_t AnySeed = 7;

struct Heard {
    QAccessible::Role role{};
    QString name;
    QString description;
};

// A control without an accessible interface gives an empty Heard, whose role then fails the
// caller's comparison instead of a null pointer being followed.
Heard Hear(QWidget* control) {
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(control);
    if (heard == nullptr) return {};
    // Qt's accessibility cache owns the interface, so the texts are copied out and nothing is
    // deleted here.
    return {heard->role(), heard->text(QAccessible::Name), heard->text(QAccessible::Description)};
}

struct Program : TestProgram {
    Program() : TestProgram(AnySeed) {}

    QWidget* Named(const QString& window, const QString& name) {
        // Any window name other than the help window's means the main window. The cast gives both
        // branches of the conditional one pointer type.
        QWidget* owner = window == ObjectName(HelpWindowName) ? static_cast<QWidget*>(&FormHelp) : &Form1;
        return owner->findChild<QWidget*>(name);
    }
};

}  // namespace

class tst_Accessible : public QObject {
    Q_OBJECT

private slots:
    void buttonsAreNamedForWhatTheyDo_data();
    void buttonsAreNamedForWhatTheyDo();
    void readoutsAreNamedAndTellTheirValues_data();
    void readoutsAreNamedAndTellTheirValues();
    void scoreReadoutTellsTheNewValue();
};

void tst_Accessible::buttonsAreNamedForWhatTheyDo_data() {
    // Qt Test runs the slot without _data once for each row; the column names and types must match
    // its QFETCH lines.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // A button is named by its caption without the access key's mark, or by its hint when
    // it has no caption; the hint describes it.
    const auto row = [](const QString& window, const QString& control, const ButtonFace& face) {
        const QString caption = QString::fromUtf8(face.Caption).remove(u'&');
        const QString hint = QString::fromUtf8(face.Hint);
        // The window's name is part of the tag, so a control name used in both windows would still
        // give two distinct rows.
        QTest::newRow(qPrintable(window + " " + control))
            << window << control << (caption.isEmpty() ? hint : caption) << hint;
    };
    for (Button button : ValuesOf<Button>()) row(ObjectName(MainWindowName), ObjectName(button), FaceOf(button));
    // Other kinds of help item get no row. The button's texts come from HelpCancelFace, not from
    // the item.
    for (const HelpItem& item : HelpItems)
        if (item.Kind == HelpKind::CancelButton) row(ObjectName(HelpWindowName), ObjectName(item.Name), HelpCancelFace);
}

void tst_Accessible::buttonsAreNamedForWhatTheyDo() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    Program program;
    QWidget* button = program.Named(window, control);
    // A failed QVERIFY returns from the slot, so Hear() is not reached with a null widget.
    QVERIFY(button != nullptr);
    const Heard heard = Hear(button);
    QCOMPARE(heard.role, QAccessible::Button);
    QCOMPARE(heard.name, name);
    QCOMPARE(heard.description, description);
}

void tst_Accessible::readoutsAreNamedAndTellTheirValues_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    for (Readout readout : ValuesOf<Readout>())
        QTest::newRow(qPrintable(ObjectName(readout)))
            << ObjectName(readout) << QString::fromUtf8(ReadoutName(readout))
            << (readout == Readout::Level ? "1" : "0");
}

void tst_Accessible::readoutsAreNamedAndTellTheirValues() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, value);
    Program program;
    QWidget* readout = program.Named(ObjectName(MainWindowName), control);
    QVERIFY(readout != nullptr);
    const Heard heard = Hear(readout);
    QCOMPARE(heard.role, QAccessible::StaticText);
    QCOMPARE(heard.name, name);
    QCOMPARE(heard.description, value);
}

// The value heard is the one shown: it changes with the read-out, at the next tick.
void tst_Accessible::scoreReadoutTellsTheNewValue() {
    // Timer1Timer() is called directly, so each tick falls at a known point between the clicks
    // instead of after an interval.
    Program program;
    QLabel* score = program.Label(Readout::Score);
    QVERIFY(score != nullptr);
    program.Click(Button::Start);
    program.Form1.Timer1Timer();
    program.Click(Button::Put);  // one row down, 5 points
    // The points are already earned, but the read-out is rewritten at the next tick, so 0 must
    // still be heard.
    QCOMPARE(Hear(score).description, QString("0"));
    program.Form1.Timer1Timer();
    QCOMPARE(score->text(), QString("5"));
    // The name must stay as it was while the value changes.
    QCOMPARE(Hear(score).name, QString::fromUtf8(ReadoutName(Readout::Score)));
    QCOMPARE(Hear(score).description, QString("5"));
}

int main(int argc, char** argv) {
    // The application must exist before any test builds a widget; it comes from the program's own
    // factory, which QTEST_MAIN would not use.
    const auto application = TProgram::MakeApplication(argc, argv);
    tst_Accessible test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_accessible.moc"

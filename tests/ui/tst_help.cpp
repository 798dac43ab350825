/*
 * Checks the help window, TFormHelp, against the tables that lay it out, and checks how it opens,
 * closes and keeps its place. The tests of looks build a window and inspect it or grab its image,
 * without ever entering a modal loop. The tests of behaviour go through ExecAndDo, which blocks in
 * exec() while a timer hands the open window to the test's action; Give turns an Answer into the
 * key, click or close that the action performs. What an action sees is kept in the test's locals
 * and compared after the loop ends.
 */
#include "ControlNames.h"
#include "Glyphs.h"
#include "Help.h"
#include "Layout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

// Ways to dismiss the window, one data row each in closes(). Enter is the keypad key and Return
// the main one, which Qt reports as different keys. The metatype declaration lets the value travel
// through a test data column.
enum class Answer { Escape, Enter, Return, Space, Click, CloseBox, AccessKey };
Q_DECLARE_METATYPE(Answer)

namespace {

using ModalAction = std::function<void(QWidget* modal)>;

struct ModalRun {
    bool came{};      // the help window became the active modal window once its loop ran
    bool leftOpen{};  // the action did not close it; it was rejected afterwards
    // What exec() returned; -1 is neither QDialog::Rejected (0) nor QDialog::Accepted (1).
    int result{-1};
};

// Shows the help window with exec() and, from inside its modal loop, does `action` to it.
// A window that the action leaves open is rejected a little later, so a fault fails the
// test instead of hanging it.
ModalRun ExecAndDo(TFormHelp& help, const ModalAction& action) {
    // exec() does not return until the window closes, so both timers must be connected before it
    // is called. They are locals: when the action closes the window promptly, leaving this
    // function destroys the guard before it can fire.
    ModalRun run;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        // Read before reject(), which hides the window and would make this false every time.
        run.leftOpen = help.isVisible();
        help.reject();
    });
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        run.came = modal == &help && QTest::qWaitForWindowActive(modal);
        // Started before the action, so that an action which leaves the window open is covered,
        // and started even when `came` is false: the action is then skipped and only this ends
        // exec(), after 2 seconds.
        guard.start(2000);
        if (run.came) action(modal);
    });
    // A timeout of 0 fires as soon as an event loop runs, which here is the one inside exec().
    look.start(0);
    run.result = help.exec();
    return run;
}

// The one row of the help layout of this kind.
const HelpItem& ItemOfKind(HelpKind kind) {
    // The result is dereferenced unchecked, so the table must hold a row of the kind asked for;
    // the first one is taken.
    return *std::find_if(HelpItems.begin(), HelpItems.end(), [kind](const HelpItem& item) { return item.Kind == kind; });
}

// The controls of the help layout that show a text or a picture: all but the frames.
int LabelsAndButtons() {
    return static_cast<int>(std::count_if(HelpItems.begin(), HelpItems.end(), [](const HelpItem& item) {
        return item.Kind != HelpKind::LoweredFrame && item.Kind != HelpKind::RaisedFrame;
    }));
}

// Looks the button up by the object name its table row gives, so it is null when no child bears
// that name.
QPushButton* CancelButton(QWidget* help) {
    return help->findChild<QPushButton*>(ObjectName(ItemOfKind(HelpKind::CancelButton).Name));
}

// Keys go to the child holding the focus, as they would from a keyboard, and to the window itself
// when no child has it.
QWidget* KeyTarget(QWidget* modal) {
    return modal->focusWidget() != nullptr ? modal->focusWidget() : modal;
}

void Give(Answer answer, QWidget* modal) {
    switch (answer) {
        case Answer::Escape: QTest::keyClick(KeyTarget(modal), Qt::Key_Escape); break;
        case Answer::Enter: QTest::keyClick(KeyTarget(modal), Qt::Key_Enter); break;
        case Answer::Return: QTest::keyClick(KeyTarget(modal), Qt::Key_Return); break;
        case Answer::Space: QTest::keyClick(KeyTarget(modal), Qt::Key_Space); break;
        case Answer::Click: QTest::mouseClick(CancelButton(modal), Qt::LeftButton); break;
        case Answer::CloseBox: modal->close(); break;
        // An access key works for the whole window whichever child has the focus, so it is sent to
        // the window and not to KeyTarget.
        case Answer::AccessKey: QTest::keyClick(modal, Qt::Key_C, Qt::AltModifier); break;
    }
}

// Keyed by object name, so two controls sharing a name would take one entry and the count would
// fall short of LabelsAndButtons(). Controls with an empty text still get their entry.
QMap<QString, QString> Texts(const QWidget& window) {
    QMap<QString, QString> texts;
    for (const auto* label : window.findChildren<QLabel*>()) texts[label->objectName()] = label->text();
    for (const auto* button : window.findChildren<QAbstractButton*>())
        texts[button->objectName()] = button->text();
    return texts;
}

}  // namespace

class tst_help : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void window();
    void controls_data();
    void controls();
    void creditIsOneCentredLine();
    void bevels_data();
    void bevels();
    void imageShowsIconOverBackground();
    void cancelButtonIsTheOnlyFocusableControl();

    void closes_data();
    void closes();
    void opensWithFocusOnCancel();
    void firstShownAtItsPlaceThenWhereLeft();
};

// Qt Test calls this after each test and after each data row, so a window left visible is reported
// against the row that left it.
void tst_help::cleanup() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.cbegin(), windows.cend(),
                         [](const QWidget* window) { return window->isVisible(); }));
}

void tst_help::window() {
    TFormHelp help;
    QCOMPARE(help.objectName(), ObjectName(HelpWindowName));
    QCOMPARE(help.windowTitle(), QString::fromUtf8(HelpTitle));
    QCOMPARE(help.size(), QSize(HelpLayout.ClientWidth, HelpLayout.ClientHeight));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    QCOMPARE(help.minimumSize(), help.maximumSize());
    const Qt::WindowFlags flags = help.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(help.font().family(), QString::fromUtf8(WindowFontFamily));
    QCOMPARE(help.font().pixelSize(), WindowFontHeight);
}

// Every row of the model's help layout and texts, shown: a width and height of 0 stand
// for "fits its text"; a pixel size of 0 skips the font.
void tst_help::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");

    for (std::size_t i = 0; i < HelpItems.size(); ++i) {
        const HelpItem& item = HelpItems[i];
        const PixelRect place = item.Place;
        // The button's caption comes from HelpCancelFace, while the other rows take theirs from
        // TextOf by index.
        const bool cancel = item.Kind == HelpKind::CancelButton;
        const bool keyName = item.Kind == HelpKind::KeyName;
        const bool hasFont = keyName || cancel || item.Kind == HelpKind::Description ||
                             item.Kind == HelpKind::Credit;
        // keyName serves twice, choosing the larger table's height and standing as the expected
        // boldness. A key name expects KeyNameHeight and bold, a description WindowFontHeight and
        // not bold, and a frame or picture 0, so its font is not looked at.
        QTest::newRow(item.Name.data())
            << ObjectName(item.Name) << QString::fromUtf8(cancel ? HelpCancelFace.Caption : TextOf(i))
            << QRect(place.Left, place.Top, place.Width, place.Height)
            << (hasFont ? (keyName ? HelpLayout.KeyNameHeight : WindowFontHeight) : 0) << keyName;
    }
}

void tst_help::controls() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QRect, geometry);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);

    TFormHelp help;
    const auto* control = help.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->pos(), geometry.topLeft());
    // Only the width decides: a row with width 0 must have taken exactly its size hint.
    if (geometry.width() > 0)
        QCOMPARE(control->size(), geometry.size());
    else
        QCOMPARE(control->size(), control->sizeHint());

    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        // A label whose row has no text is not compared, but the two fit checks below still apply
        // to it.
        if (!text.isEmpty()) QCOMPARE(label->text(), text);
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        QVERIFY(label->fontMetrics().height() <= label->height());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        QCOMPARE(button->text(), text);
    if (pixelSize > 0) {
        QCOMPARE(control->font().family(), QString::fromUtf8(WindowFontFamily));
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(control->font().bold(), bold);
    }
    // Bold is expected of key names alone, so this holds just their text to black.
    if (bold) QCOMPARE(control->palette().color(QPalette::WindowText), QColor(Qt::black));
}

void tst_help::creditIsOneCentredLine() {
    TFormHelp help;
    const auto* label9 = help.findChild<QLabel*>(ObjectName(ItemOfKind(HelpKind::Credit).Name));
    QVERIFY(!label9->text().isEmpty());
    // One line takes both conditions: no line break in the text, and no wrapping by the label.
    QVERIFY(!label9->text().contains('\n'));
    QVERIFY(!label9->wordWrap());
    QVERIFY(label9->alignment().testFlag(Qt::AlignHCenter));
}

void tst_help::bevels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("lowered");
    for (const HelpItem& item : HelpItems)
        if (item.Kind == HelpKind::LoweredFrame || item.Kind == HelpKind::RaisedFrame)
            QTest::newRow(item.Name.data()) << ObjectName(item.Name) << (item.Kind == HelpKind::LoweredFrame);
}

// Samples the middle of the top and bottom edges in the rendered window. A lowered frame is dark
// above and light below, a raised one the reverse.
void tst_help::bevels() {
    QFETCH(QString, name);
    QFETCH(bool, lowered);
    TFormHelp help;
    const auto* bevel = help.findChild<QWidget*>(name);
    QVERIFY(bevel != nullptr);
    const QImage shown = help.grab().toImage();
    const QColor shadow = bevel->palette().color(QPalette::Dark);
    const QColor highlight = bevel->palette().color(QPalette::Light);
    // geometry() is relative to the parent, so using it as a position in the window's image relies
    // on the frame being a direct child of the window.
    const QRect box = bevel->geometry();
    const QPoint topEdge{box.center().x(), box.top()};
    // QRect::bottom() is the last row inside the box: top 10 with height 20 gives 29, not 30.
    const QPoint bottomEdge{box.center().x(), box.bottom()};
    QCOMPARE(shown.pixelColor(topEdge).rgb(), (lowered ? shadow : highlight).rgb());
    QCOMPARE(shown.pixelColor(bottomEdge).rgb(), (lowered ? highlight : shadow).rgb());
}

void tst_help::imageShowsIconOverBackground() {
    TFormHelp help;
    const QImage shown = help.grab().toImage();
    const QImage icon = ProgramIconImage();
    const PixelRect picture = ItemOfKind(HelpKind::Picture).Place;
    const QPoint origin{picture.Left, picture.Top};
    int transparent = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QColor iconPixel = icon.pixelColor(x, y);
            // Only alpha 0 lets the background through; any other pixel must appear in the icon's
            // own colour, with no blending expected.
            const QColor expected = iconPixel.alpha() == 0 ? help.palette().color(QPalette::Button)
                                                           : iconPixel;
            transparent += iconPixel.alpha() == 0 ? 1 : 0;
            QCOMPARE(shown.pixelColor(origin + QPoint(x, y)).rgb(), expected.rgb());
        }
    // Without a transparent pixel in the icon, the background half of the comparison would never
    // have run.
    QVERIFY(transparent > 0);
}

void tst_help::cancelButtonIsTheOnlyFocusableControl() {
    TFormHelp help;
    QStringList focusable;
    for (const QWidget* child : help.findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus) focusable << child->objectName();
    // Comparing the whole list fails on an extra focusable child as well as on a missing Cancel
    // button.
    QCOMPARE(focusable, QStringList{ObjectName(ItemOfKind(HelpKind::CancelButton).Name)});
    const QPushButton* cancel = CancelButton(&help);
    QCOMPARE(cancel->toolTip(), QString::fromUtf8(HelpCancelFace.Hint));
}

void tst_help::closes_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Escape") << Answer::Escape;
    QTest::newRow("Enter") << Answer::Enter;
    QTest::newRow("Return") << Answer::Return;
    QTest::newRow("Space") << Answer::Space;
    QTest::newRow("Cancel clicked") << Answer::Click;
    QTest::newRow("close box") << Answer::CloseBox;
    QTest::newRow("Alt+C") << Answer::AccessKey;
}

void tst_help::closes() {
    QFETCH(Answer, answer);
    QWidget owner;
    TFormHelp help(&owner);
    const ModalRun run = ExecAndDo(help, [answer](QWidget* modal) { Give(answer, modal); });
    QVERIFY(run.came);
    // The guard's reject() also yields Rejected, so the result below cannot tell a working answer
    // from a timeout; this check does.
    QVERIFY(!run.leftOpen);
    QCOMPARE(run.result, int(QDialog::Rejected));
    QVERIFY(!help.isVisible());
}

void tst_help::opensWithFocusOnCancel() {
    TFormHelp help;
    const QWidget* focused = nullptr;
    const ModalRun run = ExecAndDo(help, [&](QWidget* modal) {
        // Taken inside the modal loop, since the focus moves away once the window closes. The
        // pointer stays valid for the comparison because `help` outlives the run.
        focused = QApplication::focusWidget();
        modal->close();
    });
    QVERIFY(run.came);
    QCOMPARE(focused, CancelButton(&help));
}

void tst_help::firstShownAtItsPlaceThenWhereLeft() {
    QWidget owner;
    owner.move(600, 400);
    // One object serves both runs, as the place it was left in has to survive from one exec() to
    // the next.
    TFormHelp help(&owner);
    // move() and frameGeometry() both count from the frame's corner, so the second run must report
    // exactly 420, 230 whatever the title bar's height.
    const QPoint movedTo{420, 230};
    QPoint first;
    QPoint second;
    QMap<QString, QString> firstTexts;
    QMap<QString, QString> secondTexts;

    ExecAndDo(help, [&](QWidget* modal) {
        first = modal->frameGeometry().topLeft();
        firstTexts = Texts(*modal);
        modal->move(movedTo);  // as the player drags it
        QTest::keyClick(KeyTarget(modal), Qt::Key_Escape);
    });
    const ModalRun again = ExecAndDo(help, [&](QWidget* modal) {
        second = modal->frameGeometry().topLeft();
        secondTexts = Texts(*modal);
        QTest::keyClick(KeyTarget(modal), Qt::Key_Escape);
    });

    QVERIFY(again.came);
    QCOMPARE(first, QPoint(HelpLayout.FirstFramePosition.X, HelpLayout.FirstFramePosition.Y));
    QCOMPARE(second, movedTo);
    // Rules out two empty maps, which would pass the comparison of texts below.
    QCOMPARE(firstTexts.size(), LabelsAndButtons());
    QCOMPARE(secondTexts, firstTexts);
}

QTEST_MAIN(tst_help)
#include "tst_help.moc"

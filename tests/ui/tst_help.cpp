#include "Glyphs.h"
#include "Help.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

enum class Answer { Escape, Enter, Return, Space, Click, CloseBox, AccessKey };
Q_DECLARE_METATYPE(Answer)

namespace {

using ModalAction = std::function<void(QWidget* modal)>;

struct ModalRun {
    bool came{};      // the help window became the active modal window once its loop ran
    bool leftOpen{};  // the action did not close it; it was rejected afterwards
    int result{-1};
};

// Shows the help window with exec() and, from inside its modal loop, does `action` to it.
// A window that the action leaves open is rejected a little later, so a fault fails the
// test instead of hanging it.
ModalRun ExecAndDo(TFormHelp& help, const ModalAction& action) {
    ModalRun run;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        run.leftOpen = help.isVisible();
        help.reject();
    });
    QTimer look;
    look.setSingleShot(true);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        run.came = modal == &help && QTest::qWaitForWindowActive(modal);
        guard.start(2000);
        if (run.came) action(modal);
    });
    look.start(0);
    run.result = help.exec();
    return run;
}

QPushButton* CancelButton(QWidget* help) { return help->findChild<QPushButton*>("BitBtn1"); }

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
        case Answer::AccessKey: QTest::keyClick(modal, Qt::Key_C, Qt::AltModifier); break;
    }
}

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

void tst_help::cleanup() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    QVERIFY(std::none_of(windows.cbegin(), windows.cend(),
                         [](const QWidget* window) { return window->isVisible(); }));
}

void tst_help::window() {
    TFormHelp help;
    QCOMPARE(help.windowTitle(), QStringLiteral("Help"));
    QCOMPARE(help.size(), QSize(280, 125));
    QCOMPARE(help.minimumSize(), help.maximumSize());
    const Qt::WindowFlags flags = help.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QCOMPARE(help.backgroundRole(), QPalette::Button);
    QCOMPARE(help.font().family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(help.font().pixelSize(), 11);
}

// A width and height of 0 stand for "fits its text"; a pixel size of 0 skips the font.
void tst_help::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");

    const auto row = [](const char* name, const char* text, QRect geometry, int pixelSize, bool bold) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text) << geometry
                            << pixelSize << bold;
    };
    row("Label1", "Left Arrow", {60, 8, 0, 0}, 9, true);
    row("Label2", "Right Arrow", {60, 21, 0, 0}, 9, true);
    row("Label3", "Down Arrow or Space", {60, 34, 0, 0}, 9, true);
    row("Label4", "Up Arrow", {60, 48, 0, 0}, 9, true);
    row("Label5", "move figure left", {189, 8, 0, 0}, 11, false);
    row("Label6", "move figure right", {189, 21, 0, 0}, 11, false);
    row("Label7", "put figure", {189, 34, 0, 0}, 11, false);
    row("Label8", "rotate figure", {189, 48, 0, 0}, 11, false);
    row("Label9", "", {6, 69, 268, 17}, 11, false);
    row("Bevel1", "", {2, 2, 275, 64}, 0, false);
    row("Bevel2", "", {2, 69, 275, 23}, 0, false);
    row("Bevel3", "", {10, 13, 40, 41}, 0, false);
    row("Image1", "", {16, 20, 32, 32}, 0, false);
    row("BitBtn1", "&Cancel", {104, 98, 69, 23}, 11, false);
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
    if (geometry.width() > 0)
        QCOMPARE(control->size(), geometry.size());
    else
        QCOMPARE(control->size(), control->sizeHint());

    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        if (!text.isEmpty()) QCOMPARE(label->text(), text);
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
        QVERIFY(label->fontMetrics().height() <= label->height());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        QCOMPARE(button->text(), text);
    if (pixelSize > 0) {
        QCOMPARE(control->font().family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(control->font().bold(), bold);
    }
    if (bold) QCOMPARE(control->palette().color(QPalette::WindowText), QColor(Qt::black));
}

void tst_help::creditIsOneCentredLine() {
    TFormHelp help;
    const auto* label9 = help.findChild<QLabel*>("Label9");
    QVERIFY(!label9->text().isEmpty());
    QVERIFY(!label9->text().contains('\n'));
    QVERIFY(!label9->wordWrap());
    QVERIFY(label9->alignment().testFlag(Qt::AlignHCenter));
}

void tst_help::bevels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("lowered");
    QTest::newRow("Bevel1") << QStringLiteral("Bevel1") << true;
    QTest::newRow("Bevel2") << QStringLiteral("Bevel2") << true;
    QTest::newRow("Bevel3") << QStringLiteral("Bevel3") << false;
}

void tst_help::bevels() {
    QFETCH(QString, name);
    QFETCH(bool, lowered);
    TFormHelp help;
    const auto* bevel = help.findChild<QWidget*>(name);
    QVERIFY(bevel != nullptr);
    const QImage shown = help.grab().toImage();
    const QColor shadow = bevel->palette().color(QPalette::Dark);
    const QColor highlight = bevel->palette().color(QPalette::Light);
    const QRect box = bevel->geometry();
    const QPoint topEdge{box.center().x(), box.top()};
    const QPoint bottomEdge{box.center().x(), box.bottom()};
    QCOMPARE(shown.pixelColor(topEdge).rgb(), (lowered ? shadow : highlight).rgb());
    QCOMPARE(shown.pixelColor(bottomEdge).rgb(), (lowered ? highlight : shadow).rgb());
}

void tst_help::imageShowsIconOverBackground() {
    TFormHelp help;
    const QImage shown = help.grab().toImage();
    const QImage icon = ProgramIconPixmap().toImage();
    const QPoint origin{16, 20};
    int transparent = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QColor iconPixel = icon.pixelColor(x, y);
            const QColor expected = iconPixel.alpha() == 0 ? help.palette().color(QPalette::Button)
                                                           : iconPixel;
            transparent += iconPixel.alpha() == 0 ? 1 : 0;
            QCOMPARE(shown.pixelColor(origin + QPoint(x, y)).rgb(), expected.rgb());
        }
    QVERIFY(transparent > 0);
}

void tst_help::cancelButtonIsTheOnlyFocusableControl() {
    TFormHelp help;
    QStringList focusable;
    for (const QWidget* child : help.findChildren<QWidget*>())
        if (child->focusPolicy() != Qt::NoFocus) focusable << child->objectName();
    QCOMPARE(focusable, QStringList{"BitBtn1"});
    const QPushButton* cancel = CancelButton(&help);
    QCOMPARE(cancel->toolTip(), QStringLiteral("Close help"));
    QVERIFY(!cancel->icon().isNull());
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
    QVERIFY(!run.leftOpen);
    QCOMPARE(run.result, int(QDialog::Rejected));
    QVERIFY(!help.isVisible());
}

void tst_help::opensWithFocusOnCancel() {
    TFormHelp help;
    const QWidget* focused = nullptr;
    const ModalRun run = ExecAndDo(help, [&](QWidget* modal) {
        focused = QApplication::focusWidget();
        modal->close();
    });
    QVERIFY(run.came);
    QCOMPARE(focused, CancelButton(&help));
}

void tst_help::firstShownAtItsPlaceThenWhereLeft() {
    QWidget owner;
    owner.move(600, 400);
    TFormHelp help(&owner);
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
    QCOMPARE(first, QPoint(319, 107));
    QCOMPARE(second, movedTo);
    QCOMPARE(firstTexts.size(), 11);
    QCOMPARE(secondTexts, firstTexts);
}

QTEST_MAIN(tst_help)
#include "tst_help.moc"

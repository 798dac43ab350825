// What --help, the manual page and the README tell a player, held to the tables the game
// plays by: the keys, the points, the level thresholds, the fall intervals and the access
// keys. A table changed without its text fails here, naming the text.

#include "CommandLine.h"
#include "Controls.h"
#include "Layout.h"
#include "Game.h"
#include "NullHost.h"
#include "Texts.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

#include <string_view>

class tst_Documentation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void landingPoints();
    void levelThresholds();
    void fallIntervals();
    void stepPoints_data();
    void stepPoints();
    void gameKeys_data();
    void gameKeys();
    void accessKeys_data();
    void accessKeys();

private:
    QString manual_;  // the manual page's troff, its lines joined by spaces
    QString usage_;   // falquin --help
    QString readme_;
};

namespace {

// The shapes' names by kind, as the engine's grids draw them.
constexpr std::string_view ShapeNames = "TLJZSIO";

QString Read(const char* path) {
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// The text from the line `heading` up to the next line that starts like it, or "".
QString Section(const QString& text, const QString& heading, const QString& next) {
    const qsizetype start = text.indexOf(heading);
    if (start < 0) return {};
    const qsizetype end = text.indexOf(next, start + heading.size());
    return text.mid(start, end < 0 ? -1 : end - start);
}

// Points a player wins for one command on a fresh game's first figure.
int PointsFor(void (Game::*command)()) {
    NullHost host;
    Game game(host, 7);
    game.Tick();  // the first figure enters
    const int before = game.State().Score;
    (game.*command)();
    return game.State().Score - before;
}

QString KeyName(KeyCode key) {
    switch (key) {
    case KeyCode::Space: return QStringLiteral("Space");
    case KeyCode::Left: return QStringLiteral("Left");
    case KeyCode::Up: return QStringLiteral("Up");
    case KeyCode::Right: return QStringLiteral("Right");
    case KeyCode::Down: return QStringLiteral("Down");
    }
    return {};
}

}  // namespace

void tst_Documentation::initTestCase() {
    manual_ = Read(FALQUIN_MANUAL).replace(QLatin1Char('\n'), QLatin1Char(' '));
    usage_ = ParseCommandLine({QStringLiteral("falquin"), QStringLiteral("--help")}).output;
    readme_ = Read(FALQUIN_README);
    QVERIFY2(!manual_.isEmpty(), FALQUIN_MANUAL);
    QVERIFY2(!readme_.isEmpty(), FALQUIN_README);
    QVERIFY(!usage_.isEmpty());
}

// "10 points for the T, 15 for the I, ... 25 for the S and the Z": every shape once, at
// the engine's points, however many shapes share a number.
void tst_Documentation::landingPoints() {
    const QRegularExpression said(QStringLiteral("(\\d+)(?: points)? for (the [A-Z](?:(?:, | and )the [A-Z])*)"));
    const QRegularExpression shape(QStringLiteral("the ([A-Z])"));
    QMap<QChar, int> points;
    int named = 0;
    for (auto match = said.globalMatch(manual_); match.hasNext();) {
        const auto found = match.next();
        for (auto each = shape.globalMatch(found.captured(2)); each.hasNext(); ++named)
            points[each.next().captured(1).at(0)] = found.captured(1).toInt();
    }
    QCOMPARE(named, static_cast<int>(ShapeNames.size()));
    for (std::size_t kind = 0; kind < ShapeNames.size(); ++kind) {
        const QChar name = QLatin1Char(ShapeNames[kind]);
        QVERIFY2(points.contains(name), qPrintable(QStringLiteral("the manual gives no points for the ") + name));
        QCOMPARE(points.value(name), Game::LandingPoints(static_cast<std::uint8_t>(kind)));
    }
}

void tst_Documentation::levelThresholds() {
    const QRegularExpression said(QStringLiteral("more than (\\d+)(?: points gives)? level (\\d)"));
    QList<Game::LevelThreshold> written;
    for (auto match = said.globalMatch(manual_); match.hasNext();) {
        const auto found = match.next();
        written.append({found.captured(1).toInt(), static_cast<std::uint8_t>(found.captured(2).toInt())});
    }
    QCOMPARE(written.size(), static_cast<qsizetype>(Game::LevelThresholds.size()));
    for (std::size_t i = 0; i < Game::LevelThresholds.size(); ++i) {
        QCOMPARE(written.at(static_cast<qsizetype>(i)).Above, Game::LevelThresholds[i].Above);
        QCOMPARE(written.at(static_cast<qsizetype>(i)).Level, Game::LevelThresholds[i].Level);
    }
    const auto range = QRegularExpression(QStringLiteral("raises the level from 1 to (\\d+)")).match(manual_);
    QVERIFY2(range.hasMatch(), "the manual's range of levels");
    QCOMPARE(range.captured(1).toInt(), static_cast<int>(Game::LevelThresholds.back().Level));
}

namespace {

// The interval at each level as the manual gives it: either one step between levels from
// the first interval down to the last, or each level's interval named.
QMap<int, int> WrittenIntervals(const QString& manual) {
    QMap<int, int> intervals;
    const auto first = QRegularExpression(QStringLiteral("falls one row every (\\d+) milliseconds at level 1")).match(manual);
    if (!first.hasMatch()) return intervals;
    intervals[1] = first.captured(1).toInt();
    const QString rest = manual.mid(first.capturedEnd(), manual.indexOf(QLatin1Char(';'), first.capturedEnd()) - first.capturedEnd());
    const auto even = QRegularExpression(QStringLiteral(
        "^, and (\\d+) milliseconds faster at each level after that, down to (\\d+) milliseconds at level (\\d+)$"))
                          .match(rest);
    if (even.hasMatch()) {
        const int last = even.captured(3).toInt();
        for (int level = 2; level < last; ++level) intervals[level] = intervals[1] - (level - 1) * even.captured(1).toInt();
        intervals[last] = even.captured(2).toInt();
        return intervals;
    }
    for (auto match = QRegularExpression(QStringLiteral("(\\d+) at level (\\d+)")).globalMatch(rest); match.hasNext();) {
        const auto found = match.next();
        intervals[found.captured(2).toInt()] = found.captured(1).toInt();
    }
    return intervals;
}

}  // namespace

void tst_Documentation::fallIntervals() {
    const int top = Game::LevelThresholds.back().Level;
    const QMap<int, int> written = WrittenIntervals(manual_);
    QCOMPARE(written.size(), static_cast<qsizetype>(top));
    for (int level = 1; level <= top; ++level)
        QCOMPARE(written.value(level), static_cast<int>(Game::TickInterval(static_cast<std::uint8_t>(level))));

    const auto start = QRegularExpression(QStringLiteral("the very first figure after the program starts falls every (\\d+) milliseconds")).match(manual_);
    QVERIFY2(start.hasMatch(), "the manual's interval at start-up");
    QCOMPARE(start.captured(1).toInt(), static_cast<int>(Game::StartInterval));

    const auto kept = QRegularExpression(QStringLiteral("after a game over at level (\\d+), the first figure falls every (\\d+) milliseconds")).match(manual_);
    QVERIFY2(kept.hasMatch(), "the manual's speed kept after a game over");
    QCOMPARE(kept.captured(1).toInt(), top);
    QCOMPARE(kept.captured(2).toInt(), static_cast<int>(Game::TickInterval(static_cast<std::uint8_t>(top))));
}

// Down and Space score what each text says next to them.
void tst_Documentation::stepPoints_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("points");

    const int down = PointsFor(&Game::StepDown);
    const int drop = PointsFor(&Game::DropFigure);
    QTest::newRow("--help, Down") << usage_ << "\\n  Down +[^\\n]*\\((\\d+) points\\)" << down;
    QTest::newRow("--help, Space") << usage_ << "\\n  Space +[^\\n]*\\((\\d+) points\\)" << drop;
    QTest::newRow("manual, Down") << manual_ << "\\.B Down [^.]*\\((\\d+) points\\)" << down;
    QTest::newRow("manual, Space") << manual_ << "\\.B Space [^.]*\\((\\d+) points\\)" << drop;
    QTest::newRow("manual, how to play") << manual_ << "dropping it scores (\\d+) points more" << down;
    QTest::newRow("README, Down") << readme_ << "\\| Down \\|[^\\n]*\\((\\d+) points\\)" << down;
    QTest::newRow("README, Space") << readme_ << "\\| Space \\|[^\\n]*\\((\\d+) points\\)" << drop;
}

void tst_Documentation::stepPoints() {
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(int, points);
    const auto found = QRegularExpression(pattern).match(text);
    QVERIFY2(found.hasMatch(), qPrintable(pattern));
    QCOMPARE(found.captured(1).toInt(), points);
}

// Every key the game acts on is listed in each text's list of keys.
void tst_Documentation::gameKeys_data() {
    QTest::addColumn<QString>("keys");
    QTest::newRow("--help") << Section(usage_, QStringLiteral("Keys:"), QStringLiteral("Options:"));
    QTest::newRow("manual") << Section(manual_, QStringLiteral(".SH KEYS"), QStringLiteral(".SH "));
    QTest::newRow("README") << Section(readme_, QStringLiteral("| key | does |"), QStringLiteral("\n\n"));
}

void tst_Documentation::gameKeys() {
    QFETCH(QString, keys);
    QVERIFY2(!keys.isEmpty(), "no list of keys");
    for (const GameKey& game : GameKeys) {
        const KeyCode key = game.Code;
        const QRegularExpression named(QStringLiteral("\\b%1\\b").arg(KeyName(key)));
        QVERIFY2(named.match(keys).hasMatch(), qPrintable(KeyName(key)));
    }
}

// Each captioned button's access key, with the caption it opens, in each text: the
// manual's ".B Alt+S" over "Start ...", the README's "Start (Alt+S)", and --help's
// list of keys over the list of captions in the same order.
void tst_Documentation::accessKeys_data() {
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("caption");
    for (std::size_t i = 0; i < ButtonCount; ++i) {
        const QString caption = QString::fromUtf8(FaceOf(static_cast<Button>(i)).Caption.data(),
                                                  static_cast<qsizetype>(FaceOf(static_cast<Button>(i)).Caption.size()));
        const qsizetype mark = caption.indexOf(QLatin1Char('&'));
        if (mark < 0) continue;
        QTest::newRow(qPrintable(caption)) << caption.mid(mark + 1, 1).toUpper() << QString(caption).remove(QLatin1Char('&'));
    }
}

void tst_Documentation::accessKeys() {
    QFETCH(QString, letter);
    QFETCH(QString, caption);
    const QString key = QStringLiteral("Alt\\+") + letter;
    QVERIFY2(QRegularExpression(QStringLiteral("\\.B %1 %2\\b").arg(key, caption)).match(manual_).hasMatch(),
             "the manual's KEYS");
    QVERIFY2(QRegularExpression(QStringLiteral("\\b%1 \\(%2\\)").arg(caption, key)).match(readme_).hasMatch(),
             "the README");
    const auto help = QRegularExpression(QStringLiteral("\\n  ((?:Alt\\+[A-Z](?:, )?)+)\\n +([A-Za-z, ]+)\\n")).match(usage_);
    QVERIFY2(help.hasMatch(), "--help's access keys");
    const QStringList keys = help.captured(1).split(QStringLiteral(", "));
    const QStringList captions = help.captured(2).split(QStringLiteral(", "));
    QCOMPARE(keys.size(), captions.size());
    QVERIFY2(keys.indexOf(QStringLiteral("Alt+") + letter) >= 0, "--help lists the key");
    QCOMPARE(captions.at(keys.indexOf(QStringLiteral("Alt+") + letter)), caption);
}

QTEST_APPLESS_MAIN(tst_Documentation)

#include "tst_documentation.moc"

// The command line as the program reads it, without starting a window system: what
// ends the program with which status and text, and what is left for Qt to use.

#include "CommandLine.h"
#include "Version.h"

#include <QRegularExpression>
#include <QTest>

// Each check splits a line into arguments, hands them to ParseCommandLine() and examines the
// result, with no child process and no application object. A set exitStatus means the program ends
// there, with its text in output or error; an unset one means the game goes on, with the display
// and platform in request. One table of rows covers each outcome, and the last check reads the
// usage text itself.
class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    void endsTheProgram_data();
    void endsTheProgram();
    void leavesQtsOptionsForQt_data();
    void leavesQtsOptionsForQt();
    void usageNamesTheKeysTheOptionsAndQtsOptions();
};

namespace {

// The program's name goes first, as in argv, so "-h -display :3" becomes falquin, -h, -display,
// :3. The split is at each single space, so a row cannot hold an argument with a space in it.
QStringList Arguments(const QString& line) {
    QStringList arguments{QStringLiteral("falquin")};
    // Splitting an empty string gives a list with one empty string, which the parser would get as
    // an argument; an empty line must add none.
    if (!line.isEmpty()) arguments += line.split(QLatin1Char(' '));
    return arguments;
}

}  // namespace

// Each case: the arguments, the status, and a pattern that the whole of standard output
// or standard error (whichever the case writes) must match; the other one stays empty.
void tst_CommandLine::endsTheProgram_data() {
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("toStandardOutput");
    QTest::addColumn<QString>("pattern");

    // GNU's form: the program and version, the copyright, the licence, no warranty.
    const QString version = QStringLiteral(
                                "\\Afalquin %1\\nCopyright \\(C\\) 20\\d\\d The Falquin developers\\n"
                                "License MIT: <https://[^>]+>\\.\\n.*free software.*\\n.*NO WARRANTY.*\\n\\z")
                                .arg(QRegularExpression::escape(FalquinVersion));
    // The .* has to run over many lines, which it does only because endsTheProgram() sets
    // DotMatchesEverythingOption.
    const QString usage = QStringLiteral("\\AUsage: falquin \\[options\\]\\n.*\\n\\z");
    QTest::newRow("--help") << "--help" << 0 << true << usage;
    QTest::newRow("-h") << "-h" << 0 << true << usage;
    QTest::newRow("--version") << "--version" << 0 << true << version;
    QTest::newRow("-v") << "-v" << 0 << true << version;
    // Here :3 is taken as the value of -display, not as a stray argument, so the help is still
    // printed.
    QTest::newRow("help before a Qt option") << "-h -display :3" << 0 << true << usage;

    const auto error = [](const char* problem) {
        // With $ in place of \z, a blank line too many after the message would still match. The
        // problem goes into the pattern unescaped, so a row's text must not hold characters
        // special to regular expressions.
        return QStringLiteral("\\Afalquin: %1; see 'falquin --help'\\n\\z").arg(QLatin1String(problem));
    };
    QTest::newRow("stray argument") << "garbage" << 2 << false << error("unexpected argument 'garbage'");
    // An error later on the line wins over --help: the status is 2 and no usage is written, so the
    // parser cannot stop at the first option that would end the program.
    QTest::newRow("stray argument after --help") << "--help garbage" << 2 << false
                                                 << error("unexpected argument 'garbage'");
    QTest::newRow("unknown long option") << "--frobnicate" << 2 << false << error("unknown option '--frobnicate'");
    QTest::newRow("unknown word option") << "-frobnicate" << 2 << false << error("unknown option '-frobnicate'");
    // A word after one dash is taken whole, as -display must be, so -hv is one unknown option and
    // not -h with -v.
    QTest::newRow("short options run together") << "-hv" << 2 << false << error("unknown option '-hv'");
    // The message names the option alone, without "=3".
    QTest::newRow("unknown option with a value") << "--speed=3" << 2 << false << error("unknown option '--speed'");
    QTest::newRow("Qt option without its value") << "-display" << 2 << false
                                                  << error("missing value after '-display'");
    // After -- nothing counts as an option, so -h is refused as an argument instead of printing
    // the help.
    QTest::newRow("argument after --") << "-- -h" << 2 << false << error("unexpected argument '-h'");
}

void tst_CommandLine::endsTheProgram() {
    QFETCH(QString, arguments);
    QFETCH(int, status);
    QFETCH(bool, toStandardOutput);
    QFETCH(QString, pattern);

    const CommandLine line = ParseCommandLine(Arguments(arguments));
    // This must come before the status is read: dereferencing an empty optional is undefined, and
    // a failed QVERIFY2 leaves the slot.
    QVERIFY2(line.exitStatus.has_value(), "the program should end here");
    QCOMPARE(*line.exitStatus, status);
    const QString& written = toStandardOutput ? line.output : line.error;
    const QString& silent = toStandardOutput ? line.error : line.output;
    const QRegularExpression expected(pattern, QRegularExpression::DotMatchesEverythingOption);
    QVERIFY2(expected.match(written).hasMatch(), qPrintable(QStringLiteral("wrote: ") + written));
    QVERIFY2(silent.isEmpty(), qPrintable(QStringLiteral("also wrote: ") + silent));
}

// The game runs; the display and platform asked for are handed on to the start-up error.
void tst_CommandLine::leavesQtsOptionsForQt_data() {
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("platform");

    QTest::newRow("no arguments") << "" << "" << "";
    QTest::newRow("-display") << "-display :71" << ":71" << "";
    // Both spellings, with one dash and with two, must give the same display.
    QTest::newRow("--display") << "--display :71" << ":71" << "";
    // The platform's value is kept whole, with the options after its colon.
    QTest::newRow("-platform with options") << "-platform offscreen:configfile=a.json" << ""
                                            << "offscreen:configfile=a.json";
    // -reverse and -sync take no value but -style does: fusion must be consumed with it, or it
    // would be refused as a stray argument.
    QTest::newRow("both, and more of Qt's") << "-reverse -platform xcb -style fusion -display :5 -sync"
                                            << ":5" << "xcb";
    // The value sits in the same argument here, so nothing after it may be consumed; neither
    // request field is set.
    QTest::newRow("-style=") << "-style=fusion" << "" << "";
}

void tst_CommandLine::leavesQtsOptionsForQt() {
    QFETCH(QString, arguments);
    QFETCH(QString, display);
    QFETCH(QString, platform);

    const CommandLine line = ParseCommandLine(Arguments(arguments));
    // On failure the message shows what the parser wrote, whichever text it filled.
    QVERIFY2(!line.exitStatus.has_value(), qPrintable(line.error + line.output));
    QCOMPARE(line.request.display, display);
    QCOMPARE(line.request.platform, platform);
}

void tst_CommandLine::usageNamesTheKeysTheOptionsAndQtsOptions() {
    const QString usage = ParseCommandLine(Arguments(QStringLiteral("--help"))).output;
    // Each failure prints the missing text itself, so the message says what the usage lacks.
    for (const char* wanted : {"Left, Right", "Up", "Down", "Space", "Alt+S", "-h, --help", "-v, --version",
                               "-display DISPLAY", "-platform NAME", "-style", "QT_SCALE_FACTOR", "falquin(6)"})
        QVERIFY2(usage.contains(QLatin1String(wanted)), wanted);
    const QStringList lines = usage.split(QLatin1Char('\n'));
    for (const QString& line : lines)
        QVERIFY2(line.size() < 80, qPrintable(QStringLiteral("80 columns or more: ") + line));
    // The last line says where to report problems (the text ends with its newline).
    QCOMPARE(lines.last(), QString());
    // The closing newline leaves an empty last entry: "a\nb\n" splits into "a", "b" and "", so the
    // last written line is at size() - 2, here index 1.
    QCOMPARE(lines.at(lines.size() - 2), QStringLiteral("Report bugs at <%1>.").arg(QLatin1String(FalquinBugTracker)));
}

// This main() makes no application object, so the parser has to work from its argument list alone,
// as it must before Qt starts.
QTEST_APPLESS_MAIN(tst_CommandLine)

#include "tst_commandline.moc"

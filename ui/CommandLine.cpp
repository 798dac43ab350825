#include "CommandLine.h"

#include "Layout.h"
#include "Version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Qt's standard options, which the application object takes out of the arguments
// itself. The ones with a text are described in the usage, the others listed.
struct QtOption {
    // Stored without its dash, as the parser wants it; the usage text puts the dash back.
    const char* name;
    const char* valueName;  // nullptr for an option that takes no value
    const char* text;
};

constexpr std::array<QtOption, 23> QtOptions{{
    {"display", "DISPLAY", "the X display to open, else $DISPLAY"},
    {"platform", "NAME", "xcb, wayland, offscreen, ...; else $QT_QPA_PLATFORM"},
    {"style", "STYLE", nullptr},
    {"stylesheet", "FILE", nullptr},
    {"platformpluginpath", "PATH", nullptr},
    {"platformtheme", "NAME", nullptr},
    {"plugin", "NAME", nullptr},
    {"qwindowgeometry", "GEOMETRY", nullptr},
    {"geometry", "GEOMETRY", nullptr},
    {"qwindowtitle", "TITLE", nullptr},
    {"title", "TITLE", nullptr},
    {"qwindowicon", "FILE", nullptr},
    {"icon", "FILE", nullptr},
    {"session", "ID", nullptr},
    {"name", "NAME", nullptr},
    {"visual", "ID", nullptr},
    {"qmljsdebugger", "PORT", nullptr},
    {"reverse", nullptr, nullptr},
    {"sync", nullptr, nullptr},
    {"nograb", nullptr, nullptr},
    {"dograb", nullptr, nullptr},
    {"widgetcount", nullptr, nullptr},
    {"testability", nullptr, nullptr},
}};

// The widest a line of the usage may be: under the 80 columns of a terminal, so that
// none wraps.
constexpr qsizetype LineWidth = 79;

// Text broken into lines of at most LineWidth characters, each led by `indent`.
QString Wrapped(const QString& text, const QString& indent) {
    QString wrapped;
    QString line = indent;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        if (line.size() > indent.size() && line.size() + 1 + word.size() > LineWidth) {
            wrapped += line + QLatin1Char('\n');
            line = indent;
        }
        if (line.size() > indent.size()) line += QLatin1Char(' ');
        line += word;
    }
    return wrapped + line + QLatin1Char('\n');
}

// The buttons' access keys and, under them, the captions they click, in the order of the
// window's rows: made from the rows, so that a button's new key or caption shows here too.
QString AccessKeyLines() {
    QStringList keys;
    QStringList captions;
    for (std::size_t i = 0; i < ButtonCount; ++i) {
        const auto button = static_cast<Button>(i);
        const char letter = AccessKeyOf(button);
        if (letter == 0) continue;
        keys.append(QStringLiteral("Alt+") + QChar(QLatin1Char(letter)).toUpper());
        const std::string_view caption = FaceOf(button).Caption;
        captions.append(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size()))
                            .remove(QLatin1Char('&')));
    }
    return QStringLiteral("  %1\n%2%3\n")
        .arg(keys.join(QStringLiteral(", ")), QString(22, QLatin1Char(' ')), captions.join(QStringLiteral(", ")));
}

QString Usage() {
    QString usage = QStringLiteral(
        "Usage: falquin [options]\n"
        "A falling-block puzzle game: move and turn the falling figures to fill rows.\n"
        "\n"
        "Keys:\n"
        "  Left, Right         move the figure one column\n"
        "  Up                  turn the figure\n"
        "  Down                move it one row down (5 points)\n"
        "  Space               drop it (5 points)\n");
    usage += AccessKeyLines();
    usage += QStringLiteral(
        "\n"
        "Options:\n"
        "  -h, --help          show this help and exit\n"
        "  -v, --version       show the version and exit\n"
        "\n"
        "Qt's standard options work too:\n");
    QStringList others;
    for (const QtOption& option : QtOptions) {
        if (option.text == nullptr) {
            others.append(QLatin1Char('-') + QLatin1String(option.name));
            continue;
        }
        const QString form = QStringLiteral("-%1 %2").arg(QLatin1String(option.name), QLatin1String(option.valueName));
        usage += QStringLiteral("  %1%2\n").arg(form, -20).arg(QLatin1String(option.text));
    }
    usage += Wrapped(QStringLiteral("and ") + others.join(QStringLiteral(", ")), QStringLiteral("  "));
    usage += QStringLiteral(
        "\n"
        "Environment: DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM; the scale from\n"
        "QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, Xft.dpi or QT_FONT_DPI (a whole\n"
        "number from 1 to what fits the screen). falquin(6) has the rules.\n"
        "\n");
    usage += QStringLiteral("Home page: <%1>\n").arg(QLatin1String(FalquinHomepage));
    usage += QStringLiteral("Report bugs at <%1>.\n").arg(QLatin1String(FalquinBugTracker));
    return usage;
}

// The version, the copyright and the licence, as GNU programs print them.
QString VersionText() {
    return QStringLiteral(
               "falquin %1\n"
               "Copyright (C) %2 The Falquin developers\n"
               "License MIT: <https://opensource.org/licenses/MIT>.\n"
               "This is free software: you are free to change and redistribute it.\n"
               "There is NO WARRANTY, to the extent permitted by law.\n")
        .arg(QLatin1String(FalquinVersion), QLatin1String(FalquinReleaseYear));
}

// The argument as it was typed for an option the parser names without its dashes.
QString AsTyped(const QStringList& arguments, const QString& name) {
    // Skips the program's name, then compares without dashes and value, so "--foo=3" is found for
    // "foo" and reported as "--foo".
    for (const QString& argument : arguments.mid(1)) {
        QString bare = argument.section(QLatin1Char('='), 0, 0);
        while (bare.startsWith(QLatin1Char('-'))) bare.remove(0, 1);
        if (bare == name) return argument.section(QLatin1Char('='), 0, 0);
    }
    return name;
}

CommandLine Fails(const QString& problem) {
    CommandLine line;
    line.exitStatus = ExitUsage;
    line.error = QStringLiteral("falquin: %1; see 'falquin --help'\n").arg(problem);
    return line;
}

CommandLine Prints(const QString& text) {
    CommandLine line;
    line.exitStatus = ExitOk;
    line.output = text;
    return line;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's options are single words after one dash (-display), as are ours (-h, -v).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption& option : QtOptions) {
        QCommandLineOption qtOption(QLatin1String(option.name), QString());
        if (option.valueName != nullptr) qtOption.setValueName(QLatin1String(option.valueName));
        parser.addOption(qtOption);
    }

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return Fails(QStringLiteral("unknown option '%1'").arg(AsTyped(arguments, unknown.first())));
        QString problem = parser.errorText();
        problem[0] = problem[0].toLower();
        if (problem.endsWith(QLatin1Char('.'))) problem.chop(1);
        return Fails(problem);
    }
    if (!parser.positionalArguments().isEmpty())
        return Fails(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    if (parser.isSet(help)) return Prints(Usage());
    if (parser.isSet(version)) return Prints(VersionText());

    CommandLine line;
    line.request.display = parser.value(QStringLiteral("display"));
    line.request.platform = parser.value(QStringLiteral("platform"));
    return line;
}

QStringList ArgumentList(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

namespace {

// Notes the window system asked for and checks once that there is a display to show the
// window on; says so on one line when there is none.
bool DisplayFound(const WindowSystemRequest& request) {
    NoteWindowSystemRequest(request);
    if (DisplayAvailable(request)) return true;
    std::fprintf(stderr, "%s\n", qUtf8Printable(NoDisplayText()));
    return false;
}

}  // namespace

namespace {

// Writes the usage or the version to standard output; false, after one line on standard
// error, when it does not get there (a full disk, a closed pipe).
bool PrintedToStandardOutput(const QString& text) {
    if (text.isEmpty()) return true;
    const bool written = std::fputs(qUtf8Printable(text), stdout) >= 0 && std::fflush(stdout) == 0;
    if (written) return true;
    const int error = errno;
    std::fprintf(stderr, "falquin: cannot write to standard output: %s\n", std::strerror(error));
    return false;
}

}  // namespace

std::optional<int> HandleCommandLine(int argc, char** argv) {
    const CommandLine line = ParseCommandLine(ArgumentList(argc, argv));
    if (line.exitStatus) {
        if (!PrintedToStandardOutput(line.output)) return ExitCannotStart;
        std::fputs(qUtf8Printable(line.error), stderr);
        return line.exitStatus;
    }
    if (!DisplayFound(line.request)) return ExitCannotStart;
    return std::nullopt;
}

bool ReportMissingDisplay(int argc, char** argv) {
    // Only the request is used; a usage error or a help text in the parse result is dropped
    // without being printed.
    return !DisplayFound(ParseCommandLine(ArgumentList(argc, argv)).request);
}

#pragma once

#include "DisplayCheck.h"

#include <QString>
#include <QStringList>

#include <optional>

// Exit statuses: the game ended normally, could not start (or could not print the usage
// or version it was asked for), or was called wrongly.
enum ExitStatus : int { ExitOk = 0, ExitCannotStart = 1, ExitUsage = 2 };

// What the command line comes to: the game runs with `request`, or the program prints
// `output` (the usage or the version, for standard output) or `error` (one line, for
// standard error) and ends with `exitStatus`.
struct CommandLine {
    std::optional<int> exitStatus;
    QString output;
    QString error;
    WindowSystemRequest request;
};

// Reads the arguments, the program's name first. Qt's own options (-display, -platform,
// -style, ...) are accepted and left for Qt. Needs no application object, so --help and
// --version work with no display.
CommandLine ParseCommandLine(const QStringList& arguments);

QStringList ArgumentList(int argc, char** argv);

// The first step of main(): prints the usage, the version or an error and gives the exit
// status to end with; or, when the game is to run, gives nothing, once it has checked
// that there is a display to run on (one line and status 1 when there is none).
std::optional<int> HandleCommandLine(int argc, char** argv);

// For the probes, whose own options are not the game's: true, after saying so on one
// line, when there is no display to show the window on.
bool ReportMissingDisplay(int argc, char** argv);

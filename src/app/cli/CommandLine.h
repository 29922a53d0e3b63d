// The command line of the window program: --help and --version in Swedish, answered before
// any window or display is needed, a lesson's set-up as its one argument, and a plain error
// for anything else it does not know.
// Qt's own options (-platform, -style, -reverse, ...) are taken out by the application object
// before the rest is read.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct CommandLineAnswer {
    int exitCode = 0;
    QString out; // for standard output
    QString err; // for standard error
};

// The help text, as --help prints it.
QString CommandLineHelp();
// "tyngdlek VERSION", as --version prints it.
QString CommandLineVersion();

// Looks for --help or --version among all arguments (the program name first), before Qt has
// seen them; Qt's options may still be there and are let through. Returns the answer when
// one was asked for; the program then ends without opening a window.
std::optional<CommandLineAnswer> AnswerInfoRequest(const QStringList& arguments);

// Reads what is left once Qt has taken its own options. Returns an error answer (exit code 2)
// for an unknown option or more than one argument; nothing when the program may start.
std::optional<CommandLineAnswer> CheckRemainingArguments(const QStringList& arguments);

// The one argument a start may have: a lesson's set-up, as a link's query
// ("kropp=Mars&hojd=10") or the whole link; empty when there is none.
QString SetupArgument(const QStringList& arguments);

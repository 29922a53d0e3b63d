/*
 * Reads the command line in separate passes, each with a fresh parser that knows just help and
 * version. AnswerInfoRequest tolerates unknown options, CheckRemainingArguments turns them into
 * errors, and SetupArgument picks out the set-up. Nothing is printed and the program is not ended
 * here; the answers carry exit code and texts back to the caller.
 */
#include "CommandLine.h"

#include "TextOf.h"

#include <QCommandLineParser>

namespace {

const QString ProgramName = QStringLiteral("tyngdlek");

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            qText(texts::Text::CommandLineHelpOption)};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               qText(texts::Text::CommandLineVersionOption)};

    Parser() {
        // Makes -help mean --help; by default Qt would read it as the letters h, e, l and p.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
    }
};

CommandLineAnswer usageError(const QString& what) {
    return {2, QString(), qText(texts::Text::CommandLineUsageError).arg(ProgramName, what)};
}

} // namespace

QString CommandLineHelp() {
    return qText(texts::Text::CommandLineHelp);
}

QString CommandLineVersion() {
    return QStringLiteral("tyngdlek " TYNGDLEK_VERSION "\n");
}

std::optional<CommandLineAnswer> AnswerInfoRequest(const QStringList& arguments) {
    Parser p;
    // Qt's own options are still among the arguments: an unknown option is no error here.
    p.parser.parse(arguments);
    // Help is tested first, so it wins when both options are given.
    if (p.parser.isSet(p.help)) {
        return CommandLineAnswer{0, CommandLineHelp(), QString()};
    }
    if (p.parser.isSet(p.version)) {
        return CommandLineAnswer{0, CommandLineVersion(), QString()};
    }
    return std::nullopt;
}

std::optional<CommandLineAnswer> CheckRemainingArguments(const QStringList& arguments) {
    Parser p;
    if (!p.parser.parse(arguments)) {
        const QStringList unknown = p.parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // Only the first unknown name is reported. The dashes follow its length: x is shown as
            // -x, and foo as --foo even if typed -foo.
            const QString& name = unknown.first();
            return usageError(
                qText(texts::Text::CommandLineUnknownOption)
                    .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name));
        }
        // Reached when parsing fails without an unknown name, as for --help=1, where a value
        // follows an option that takes none.
        return usageError(p.parser.errorText());
    }
    // The program name is not counted. With "kropp=Mars hojd=10" as two arguments, the size is 2
    // and hojd=10 is the one reported.
    if (p.parser.positionalArguments().size() > 1) {
        return usageError(qText(texts::Text::CommandLineUnexpectedArgument)
                              .arg(p.parser.positionalArguments().at(1)));
    }
    return std::nullopt;
}

// Parse errors and extra arguments are passed over here; CheckRemainingArguments is what reports
// them.
QString SetupArgument(const QStringList& arguments) {
    Parser p;
    p.parser.parse(arguments);
    const QStringList positional = p.parser.positionalArguments();
    return positional.isEmpty() ? QString() : positional.first();
}

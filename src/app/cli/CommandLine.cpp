#include "CommandLine.h"

#include <QCommandLineParser>

namespace {

const QString ProgramName = QStringLiteral("tyngdlek");

struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("visa denna hjälp")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("visa versionen")};

    Parser() {
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
    }
};

CommandLineAnswer usageError(const QString& what) {
    return {2, QString(),
            QStringLiteral("%1: %2\nSkriv %1 --help för att se vilka flaggor som finns.\n")
                .arg(ProgramName, what)};
}

} // namespace

QString CommandLineHelp() {
    return QStringLiteral(
        "Användning: tyngdlek [flaggor] [uppställning]\n"
        "\n"
        "Tyngdlek i solsystemet, ett program för undervisning i mekanik: en boll faller\n"
        "under tyngdkraften från en av tio himlakroppar och studsar mot ett golv, medan en\n"
        "panel visar tid, hastighet, rörelseenergi, acceleration och höjd.\n"
        "\n"
        "Flaggor:\n"
        "  -h, --help             visa denna hjälp\n"
        "  -v, --version          visa versionen\n"
        "\n"
        "Uppställning: en lektions start som i webbsidans länk, till exempel\n"
        "  tyngdlek \"kropp=Tellus/Månen&studsfaktor=70&massa=1&hojd=10&paus\"\n"
        "eller hela länken. Namn: kropp (listans text eller nummer 0-9), studsfaktor (%),\n"
        "massa (kg), skala (bildpunkter per meter), hojd (meter över marken, komma eller\n"
        "punkt), paus (börja pausad), diagram (öppna diagrammet), tempo=sakta|mycket-sakta,\n"
        "helskarm=ja|nej (svarar på frågan om helskärmsläge). Värden som inte går att använda\n"
        "nämns i ett meddelande.\n"
        "\n"
        "Qt:s standardflaggor gäller också, till exempel -platform NAMN, -style NAMN,\n"
        "-reverse och -qwindowgeometry GEOMETRI.\n");
}

QString CommandLineVersion() {
    return QStringLiteral("tyngdlek " TYNGDLEK_VERSION "\n");
}

std::optional<CommandLineAnswer> AnswerInfoRequest(const QStringList& arguments) {
    Parser p;
    // Qt's own options are still among the arguments: an unknown option is no error here.
    p.parser.parse(arguments);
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
            const QString& name = unknown.first();
            return usageError(
                QStringLiteral("okänd flagga: %1%2")
                    .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name));
        }
        return usageError(p.parser.errorText());
    }
    if (p.parser.positionalArguments().size() > 1) {
        return usageError(
            QStringLiteral("oväntat argument: %1").arg(p.parser.positionalArguments().at(1)));
    }
    return std::nullopt;
}

QString SetupArgument(const QStringList& arguments) {
    Parser p;
    p.parser.parse(arguments);
    const QStringList positional = p.parser.positionalArguments();
    return positional.isEmpty() ? QString() : positional.first();
}

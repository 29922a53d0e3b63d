/*
 * Checks the command line in the two steps the program offers: AnswerInfoRequest for help and
 * version, and CheckRemainingArguments for what is left after Qt has taken its own flags. Both
 * give an optional answer, where an empty one means carry on and a filled one holds exit code,
 * output and error text. The tests call these functions directly with lists built by args(), so no
 * application object is needed here.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts the program name first, as in a real argument list: args({"-h"}) gives tyngdlek, -h.
QStringList args(std::initializer_list<const char*> list) {
    QStringList out = {QStringLiteral("tyngdlek")};
    for (const char* a : list) {
        out << QString::fromUtf8(a);
    }
    return out;
}

} // namespace

TEST(CommandLine, HelpAndVersionAreAnsweredWhereverTheyStand) {
    struct Case {
        QStringList arguments;
        QString out;
    };
    // The requests stand before, after and without other flags, and help wins when it precedes
    // version. The --version case spells out the expected text, which the cases using
    // CommandLineVersion() alone would not pin down.
    const std::vector<Case> cases = {
        {args({"--help"}), CommandLineHelp()},
        {args({"-h"}), CommandLineHelp()},
        {args({"-platform", "offscreen", "--help"}), CommandLineHelp()},
        {args({"--help", "-reverse"}), CommandLineHelp()},
        {args({"--version"}), QStringLiteral("tyngdlek " TYNGDLEK_VERSION "\n")},
        {args({"-v"}), CommandLineVersion()},
        {args({"-style", "fusion", "--version"}), CommandLineVersion()},
        {args({"--help", "--version"}), CommandLineHelp()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto answer = AnswerInfoRequest(c.arguments);
        // ASSERT stops the test here, because the lines below dereference the optional.
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->exitCode, 0);
        EXPECT_EQ(answer->out, c.out);
        EXPECT_TRUE(answer->err.isEmpty());
    }
    EXPECT_TRUE(CommandLineHelp().startsWith(
        QStringLiteral("Användning: tyngdlek [flaggor] [uppställning]\n")));
}

TEST(CommandLine, WithoutHelpOrVersionTheProgramStarts) {
    // Even an unknown flag gets no answer at this stage; the same --bogus is rejected by
    // CheckRemainingArguments in the next test.
    for (const QStringList& a : {args({}), args({"-platform", "offscreen"}), args({"--bogus"}),
                                 args({"-reverse", "extra"})}) {
        EXPECT_FALSE(AnswerInfoRequest(a).has_value()) << a.join(' ').toStdString();
    }
}

TEST(CommandLine, WhatQtLeavesIsAtMostASetup) {
    EXPECT_FALSE(CheckRemainingArguments(args({})).has_value());
    EXPECT_FALSE(CheckRemainingArguments(args({"kropp=Mars&hojd=10"})).has_value());
    EXPECT_EQ(SetupArgument(args({"kropp=Mars&hojd=10"})), QStringLiteral("kropp=Mars&hojd=10"));
    // QString compares null and empty as equal, so this accepts either for a missing setup.
    EXPECT_EQ(SetupArgument(args({})), QString());
    struct Case {
        QStringList arguments;
        QString firstLine;
    };
    // One plain argument is accepted as the setup, so in the third case the complaint names the
    // second, extra. In the last case the flag is reported although a plain argument precedes it.
    const std::vector<Case> cases = {
        {args({"--bogus"}), QStringLiteral("tyngdlek: okänd flagga: --bogus")},
        {args({"-x"}), QStringLiteral("tyngdlek: okänd flagga: -x")},
        {args({"kropp=Mars", "extra"}), QStringLiteral("tyngdlek: oväntat argument: extra")},
        {args({"Tellus.bmp", "--bogus"}), QStringLiteral("tyngdlek: okänd flagga: --bogus")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto answer = CheckRemainingArguments(c.arguments);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->exitCode, 2);
        EXPECT_TRUE(answer->out.isEmpty());
        // section() picks single lines out of the error text: the first names the offending
        // argument, the second points to --help.
        EXPECT_EQ(answer->err.section('\n', 0, 0), c.firstLine);
        EXPECT_EQ(answer->err.section('\n', 1, 1),
                  QStringLiteral("Skriv tyngdlek --help för att se vilka flaggor som finns."));
    }
}

// "Om Tyngdlek"'s lines on the program itself: what each front end says of the version, the
// licence, the source and the accessibility statement, with and without a source address and
// a page address; the statement found beside the page's address as a teacher types it.
#include "About.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using presentation::AboutFor;

struct StatementCase {
    const char* page;
    const char* statement;
};

void PrintTo(const StatementCase& c, std::ostream* os) {
    *os << '"' << c.page << '"';
}

class Statement : public testing::TestWithParam<StatementCase> {};

TEST_P(Statement, IsBesideThePage) {
    EXPECT_EQ(presentation::StatementAddress(GetParam().page), GetParam().statement);
}

INSTANTIATE_TEST_SUITE_P(
    PageAddresses, Statement,
    testing::Values(
        StatementCase{"https://skolan.se/fysik/tyngdlek/",
                      "https://skolan.se/fysik/tyngdlek/tillganglighet.html"},
        StatementCase{"https://skolan.se/fysik/tyngdlek/index.html?kropp=Mars&paus#x",
                      "https://skolan.se/fysik/tyngdlek/tillganglighet.html"},
        StatementCase{"https://skolan.se/fysik/tyngdlek",
                      "https://skolan.se/fysik/tyngdlek/tillganglighet.html"},
        StatementCase{"https://skolan.se/tyngdlek/tyngdlek.html",
                      "https://skolan.se/tyngdlek/tillganglighet.html"},
        StatementCase{"https://skolan.se", "https://skolan.se/tillganglighet.html"},
        StatementCase{"http://localhost:8000/index.html",
                      "http://localhost:8000/tillganglighet.html"},
        // The page in one file on a stick holds its statement itself; no web address, none.
        StatementCase{"file:///media/usb/tyngdlek.html", ""}, StatementCase{"", ""},
        StatementCase{"https://", ""}, StatementCase{"skolan.se/tyngdlek/", ""}));

// The page's lines flow in its message box: no line ends inside a sentence.
TEST(About, ThePageSaysTheVersionTheLicenceAndHowToGetTheSource) {
    EXPECT_EQ(presentation::AboutLines(AboutFor::Page, ""),
              "Version " + presentation::ProgramVersion() +
                  "\n"
                  "Licens: GNU General Public License, version 3 eller senare "
                  "(GPL-3.0-or-later): fri att använda, ändra och dela vidare.\n"
                  "Källkoden får du av den som gav dig programmet; "
                  "licensen ger dig rätt till den.");
    EXPECT_EQ(presentation::AboutLines(AboutFor::Page, "https://example.org/tyngdlek.git"),
              "Version " + presentation::ProgramVersion() +
                  "\n"
                  "Licens: GNU General Public License, version 3 eller senare "
                  "(GPL-3.0-or-later): fri att använda, ändra och dela vidare.\n"
                  "Källkod: https://example.org/tyngdlek.git");
}

TEST(About, TheWindowPointsToThePagesStatement) {
    const std::string licence = "Licens: GNU General Public License, version 3 eller senare\n"
                                "(GPL-3.0-or-later): fri att använda, ändra och dela vidare.\n";
    EXPECT_EQ(presentation::AboutLines(AboutFor::Window, "https://example.org/tyngdlek.git",
                                       "https://skolan.se/tyngdlek/"),
              licence + "Källkod: https://example.org/tyngdlek.git\n"
                        "Tillgänglighetsredogörelse för webbsidan:\n"
                        "https://skolan.se/tyngdlek/tillganglighet.html");
    EXPECT_EQ(presentation::AboutLines(AboutFor::Window, "", ""),
              licence + "Källkoden får du av den som gav dig programmet;\n"
                        "licensen ger dig rätt till den.\n"
                        "Tillgänglighetsredogörelsen för webbsidan står i\n"
                        "tillganglighet.html bredvid sidan och under\n"
                        "\"Om Tyngdlek\" där.");
}

} // namespace

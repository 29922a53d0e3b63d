// The diagram view against what a pupil should see, written out here: the bodies' colours
// and that each stands out on the white ground, the energies' lines, the titles, the pointer's
// read-out, which tick the pointer reads, the stretch of time each view shows, and the bounce
// log's headings and cells.
#include "DiagramView.h"

#include "../lesson/LessonRun.h"
#include "Bodies.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

using namespace presentation;

namespace {

double linear(int channel) {
    const double s = channel / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// WCAG's contrast of a colour against white.
double contrastOnWhite(Rgb c) {
    const double l = 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
    return 1.05 / (l + 0.05);
}

} // namespace

TEST(DiagramView, EachBodyHasItsColourAndEveryColourStandsOutOnWhite) {
    // [body, its colour]
    const std::vector<std::tuple<std::string, Rgb>> cases = {
        {"Merkurius", {0x7a, 0x7a, 0x7a}}, {"Venus", {0xc0, 0x8a, 0x00}},
        {"Tellus", {0x1f, 0x5f, 0xbf}},    {"Tellus/Månen", {0x6a, 0x3d, 0x9a}},
        {"Mars", {0xc0, 0x20, 0x20}},      {"Jupiter", {0x8c, 0x56, 0x2b}},
        {"Saturnus", {0x1b, 0x8a, 0x3a}},  {"Uranus", {0x00, 0x8b, 0x8b}},
        {"Neptunus", {0x2b, 0x2b, 0x9a}},  {"Pluto", {0xd0, 0x3a, 0x90}},
    };
    ASSERT_EQ(cases.size(), std::size(Bodies));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& [name, colour] = cases[i];
        EXPECT_EQ(std::string(Bodies[i].Name).rfind(name, 0), 0u) << Bodies[i].Name;
        EXPECT_EQ(BodyColour(static_cast<int>(i)), colour) << name;
        // A line one pixel wide needs 3:1 against its ground to be seen.
        EXPECT_GE(contrastOnWhite(colour), 3.0) << name;
        for (std::size_t j = 0; j < i; ++j) {
            EXPECT_NE(BodyColour(static_cast<int>(j)), colour) << name;
        }
    }
    // An index outside the table takes its nearest end's colour.
    EXPECT_EQ(BodyColour(-1), BodyColour(0));
    EXPECT_EQ(BodyColour(10), BodyColour(9));
}

TEST(DiagramView, TheChartsTheirTitlesAndTheirLines) {
    // [quantity, its chart, its name, its dashes]
    const std::vector<std::tuple<Quantity, Chart, std::string, std::vector<double>>> cases = {
        {Quantity::Height, Chart::Height, "Höjd", {}},
        {Quantity::Velocity, Chart::Velocity, "Hastighet", {}},
        {Quantity::KineticEnergy, Chart::Energy, "Rörelseenergi", {}},
        {Quantity::PotentialEnergy, Chart::Energy, "Lägesenergi", {6, 4}},
        {Quantity::TotalEnergy, Chart::Energy, "Summa", {2, 3}},
    };
    for (const auto& [quantity, chart, name, dashes] : cases) {
        EXPECT_EQ(ChartOf(quantity), chart) << name;
        EXPECT_EQ(QuantityName(quantity), name);
        EXPECT_EQ(DashPattern(quantity), dashes) << name;
    }
    EXPECT_EQ(QuantitiesOf(Chart::Energy),
              (std::vector<Quantity>{Quantity::KineticEnergy, Quantity::PotentialEnergy,
                                     Quantity::TotalEnergy}));
    EXPECT_EQ(ChartTitle(Chart::Height), "Höjd h (m)");
    EXPECT_EQ(ChartTitle(Chart::Velocity), "Hastighet v (m/s, positiv nedåt)");
    EXPECT_EQ(ChartTitle(Chart::Energy), "Energi (J)");
    EXPECT_EQ(TimeAxisTitle(), "Tid t (s)");
    EXPECT_EQ(BounceMarkName(), "Studs");
    // The bounces orange with a brown edge, 8 px across; the cursor dotted dark grey.
    EXPECT_EQ(BounceMarkFill, (Rgb{0xe0, 0x90, 0x10}));
    EXPECT_EQ(BounceMarkEdge, (Rgb{0x80, 0x50, 0x00}));
    EXPECT_EQ(BounceMarkDiameter, 8);
    EXPECT_EQ(CursorColour, (Rgb{0x60, 0x60, 0x60}));
    EXPECT_EQ(CursorDashes(), (std::vector<double>{1, 2}));
    EXPECT_EQ(CurveName(Quantity::Height, "Mars"), "Mars");
    EXPECT_EQ(CurveName(Quantity::TotalEnergy, "Tellus/Månen"), "Summa – Tellus/Månen");
}

TEST(DiagramView, TheReadOutNamesEachValueWithItsUnitAndDecimals) {
    lesson::PlotValues v;
    v.t = 1.25;
    v.h = 2.5;
    v.v = -3;
    v.eKin = 4;
    v.ePot = 5;
    v.eTotal = 9;
    const auto values = PointerReadoutValues(v);
    // [text filled with the value written with a point and the part's decimals]
    const std::vector<std::string> expected = {"t = 1.25 s",  "h = 2.500 m", "v = -3.000 m/s",
                                               "Ek = 4.00 J", "Ep = 5.00 J", "E = 9.00 J"};
    ASSERT_EQ(PointerReadoutParts.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const ReadoutPart& part = PointerReadoutParts[k];
        char number[32];
        std::snprintf(number, sizeof number, "%.*f", part.decimals, values[k]);
        EXPECT_EQ(texts::Fill(part.text, {number}), expected[k]);
    }
    EXPECT_EQ(ReadoutGap, "   ");
}

TEST(DiagramView, ThePointerReadsTheNearestTick) {
    lessontest::LessonRun run;
    EXPECT_EQ(NearestTick(run.recording, 1.0), 0u) << "nothing kept: size()";
    run.steps(4); // the ticks at 0,01 0,02 0,03 0,04 s
    ASSERT_EQ(run.recording.size(), 4u);
    // [pointer's time, the index read]
    const std::vector<std::tuple<double, std::size_t>> cases = {
        {-5, 0},     {0.01, 0},  {0.0149, 0}, {0.0151, 1}, {0.02, 1}, {0.0249, 1},
        {0.0251, 2}, {0.034, 2}, {0.036, 3},  {0.04, 3},   {7, 3},
    };
    for (const auto& [t, index] : cases) {
        EXPECT_EQ(NearestTick(run.recording, t), index) << "t = " << t;
    }
}

TEST(DiagramView, FollowingShowsTheLast20SecondsInWholeSecondsAndAllTheWholeRun) {
    // [first, last kept tick's time, followed, the whole recording]
    const std::vector<std::tuple<double, double, TimeRange, TimeRange>> cases = {
        {0.01, 0.01, {0.01, 20.01}, {0.01, 1.01}}, {0.01, 5, {0.01, 20.01}, {0.01, 5}},
        {0.01, 20.0, {0.01, 20.01}, {0.01, 20}},   {0.01, 25.0, {5, 25}, {0.01, 25}},
        {0.01, 25.01, {6, 26}, {0.01, 25.01}},     {0.01, 25.99, {6, 26}, {0.01, 25.99}},
        {100, 100.5, {100, 120}, {100, 101}},
    };
    for (const auto& [first, last, followed, whole] : cases) {
        EXPECT_EQ(FollowRange(first, last), followed) << first << " to " << last;
        EXPECT_EQ(WholeRange(first, last), whole) << first << " to " << last;
    }
    EXPECT_EQ(EmptyRange(), (TimeRange{0, 20}));
    EXPECT_EQ(FollowTip(), "Visa de senaste 20 sekunderna medan bollen rör sig");
}

TEST(DiagramView, TheBounceLogsHeadingsAndCells) {
    EXPECT_EQ(BounceLogHeadings(),
              (std::vector<std::string>{"n", "Tid (s)", "hₙ (m)", "h₀·kⁿ (m)", "Kvot (%)"}));
    lesson::BounceRow row;
    row.n = 3;
    row.t = 2.345_ext;
    row.hTop = 1.23456_ext;
    row.hIdeal = 1.5_ext;
    row.ratio = 82.304_ext;
    // [turned after the bounce, separator, the cells]
    const std::vector<std::tuple<bool, std::string, std::array<std::string, 5>>> cases = {
        {true, ",", {"3", "2,35", "1,235", "1,500", "82,3"}},
        {true, ".", {"3", "2.35", "1.235", "1.500", "82.3"}},
        {false, ",", {"3", "2,35", "", "1,500", ""}},
    };
    for (const auto& [turned, separator, cells] : cases) {
        row.reachedTop = turned;
        EXPECT_EQ(BounceLogCells(row, separator), cells) << turned << separator;
    }
}

// What the diagram shows, decided once for the window and the page: each body's colour, each
// quantity's line, the charts' titles and the time axis, the legends' names, the read-out of
// the values under the pointer, which tick the pointer reads, and the stretch of time a view
// shows. The window's charts (src/diagram) and the page's canvas (web/src/diagram.js) draw
// from here and decide none of it.
#pragma once

#include "DiagramPace.h"
#include "PlotQuantity.h"
#include "Recording.h"
#include "Texts.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace presentation {

// A colour as red, green and blue, 0 to 255.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// One colour per body, in the bodies' order, the same in every chart: far enough apart to
// tell on a projector, each at least 3:1 against the white ground for a line one pixel wide.
inline constexpr std::array<Rgb, 10> BodyColours{{
    {0x7a, 0x7a, 0x7a}, // Merkurius, grey
    {0xc0, 0x8a, 0x00}, // Venus, gold
    {0x1f, 0x5f, 0xbf}, // Tellus, blue
    {0x6a, 0x3d, 0x9a}, // Tellus/Månen, violet
    {0xc0, 0x20, 0x20}, // Mars, red
    {0x8c, 0x56, 0x2b}, // Jupiter, brown
    {0x1b, 0x8a, 0x3a}, // Saturnus, green
    {0x00, 0x8b, 0x8b}, // Uranus, teal
    {0x2b, 0x2b, 0x9a}, // Neptunus, dark blue
    {0xd0, 0x3a, 0x90}, // Pluto, pink
}};
// The body's colour; an index outside the table takes the nearest end's.
Rgb BodyColour(int body);

// The curves are one pixel wide: a wider pen is drawn as an outline filled in, which costs an
// hour's view many times as much.
inline constexpr double CurveWidth = 1;
// How a quantity's line is drawn: lengths of dash and gap in turn, in pen widths (pixels),
// starting with a dash; none for a solid line. In the energy chart the body gives the colour
// and the line tells the energies apart: kinetic solid, potential dashed, their sum dotted.
std::vector<double> DashPattern(Quantity quantity);

// The bounces of the bounce log, marked on the height curve: discs of this diameter (px),
// filled orange with a brown edge, which stand out from every body's colour.
inline constexpr Rgb BounceMarkFill{0xe0, 0x90, 0x10};
inline constexpr Rgb BounceMarkEdge{0x80, 0x50, 0x00};
inline constexpr double BounceMarkDiameter = 8;
// The cursor at the tick the pointer reads, across every chart: a dotted dark grey line one
// pixel wide, dots of 1 px 2 px apart.
inline constexpr Rgb CursorColour{0x60, 0x60, 0x60};
std::vector<double> CursorDashes();

// The three charts, top to bottom, on one time axis.
enum class Chart : std::size_t { Height, Velocity, Energy };
inline constexpr std::size_t ChartCount = 3;
Chart ChartOf(Quantity quantity);
// The quantities a chart draws, in the order of their lines in its legend.
std::vector<Quantity> QuantitiesOf(Chart chart);
std::string_view ChartTitle(Chart chart);
// The name of the time axis, under the last chart.
std::string_view TimeAxisTitle();
// A quantity's name in a legend: "Rörelseenergi".
std::string_view QuantityName(Quantity quantity);
// A curve's name in the window's legend: the body's in the height and velocity charts, the
// energy's and the body's in the energy chart ("Summa – Tellus").
std::string CurveName(Quantity quantity, std::string_view bodyName);
// The name of the bounces' marks on the height curve.
std::string_view BounceMarkName();

// One value of the read-out under the charts: its text ("h = %1 m") and its decimals. The
// first is the time, the others the quantities in their order.
struct ReadoutPart {
    texts::Text text;
    int decimals;
};
inline constexpr std::array<ReadoutPart, 1 + QuantityCount> PointerReadoutParts{{
    {texts::Text::DiagramReadoutTime, 2},
    {texts::Text::DiagramReadoutHeight, 3},
    {texts::Text::DiagramReadoutVelocity, 3},
    {texts::Text::DiagramReadoutKineticEnergy, 2},
    {texts::Text::DiagramReadoutPotentialEnergy, 2},
    {texts::Text::DiagramReadoutTotalEnergy, 2},
}};
// Between two values of the read-out (where a narrow window may wrap it).
inline constexpr std::string_view ReadoutGap = "   ";
// The values of the read-out in the order of PointerReadoutParts.
std::array<double, 1 + QuantityCount> PointerReadoutValues(const lesson::PlotValues& values);

// The decimals of the description a screen reader gets (DiagramLatestValues: time, height,
// velocity, kinetic energy) and of the value at the cursor (DiagramValuesAt: the time and the
// five quantities).
inline constexpr std::array<int, 4> LatestValuesDecimals{1, 2, 2, 1};
inline constexpr std::array<int, 1 + QuantityCount> ValuesAtDecimals{2, 3, 3, 2, 2, 2};

// The kept tick whose time is nearest t: of two equally near, the later; recording.size() when
// nothing is kept.
std::size_t NearestTick(const lesson::Recording& recording, double t);

// A stretch of time, s.
struct TimeRange {
    double from = 0;
    double to = 0;
    friend bool operator==(const TimeRange&, const TimeRange&) = default;
};
// What a view shows of a recording whose first and last kept ticks are at `first` and `last`:
// following, the last FollowSeconds, the axis moving on in whole seconds (between two steps
// only the curves grow), or the first FollowSeconds while the run is shorter; the whole
// recording, at least LeastWholeSeconds of it.
TimeRange FollowRange(double first, double last);
TimeRange WholeRange(double first, double last);
// Either view of an empty recording.
TimeRange EmptyRange();
// The tip of "Följ": "Visa de senaste 20 sekunderna medan bollen rör sig".
std::string FollowTip();

// The bounce log's column headings with their units ("Tid (s)"), in the columns' order.
std::vector<std::string> BounceLogHeadings();
// A bounce's cells as the table shows them: n, time, h_n, h_0·k^n and the ratio, each with its
// column's decimals and the given decimal separator; h_n and the ratio stay empty until the
// ball has turned after the bounce.
std::array<std::string, 5> BounceLogCells(const lesson::BounceRow& row,
                                          std::string_view decimalSeparator);

// The bounce log as the window's and the page's tables show it: the five columns above, then
// the kinetic energy just before and just after the bounce, the change in the flight before
// it and the time since the release (the copied log and the exports keep the five).
std::vector<std::string> BounceLogTableHeadings();
// The cells of row `row` of the recording's current series, in the headings' order; a cell
// the recording no longer has the ticks for stays empty.
std::vector<std::string> BounceLogTableCells(const lesson::Recording& recording, std::size_t row,
                                             std::string_view decimalSeparator);
// The log's head, "h₀ = 10,000 m   k = 70 %", empty while there is no series.
std::string BounceLogHeadText(const lesson::Recording& recording,
                              std::string_view decimalSeparator);
// Why h_n falls below h_0·k^n, under the table.
std::string_view BounceLogWhyText();

} // namespace presentation

/*
 * Decides what the diagram and the bounce log show, as plain values and strings that a front end
 * can draw. The functions keep no state: each works from its arguments, the constants and the
 * catalogue's texts. ChartOf settles which chart a quantity belongs to, and both the list of a
 * chart's curves and their names follow from it. The log's table is built by adding energy columns
 * to the five basic ones, with headings and cells made separately but in the same order.
 */
#include "DiagramView.h"

#include "EnergyBars.h"
#include "MeasurementColumns.h"
#include "MeasurementTable.h"

#include <algorithm>
#include <cmath>

namespace presentation {

namespace {

using texts::Text;

std::string_view swedish(Text text) {
    return texts::Swedish(text);
}

} // namespace

// A number below 0 takes the first colour and one past the end the last, so bodies beyond the
// palette share its last colour.
Rgb BodyColour(int body) {
    const int last = static_cast<int>(BodyColours.size()) - 1;
    return BodyColours[static_cast<std::size_t>(std::clamp(body, 0, last))];
}

std::vector<double> DashPattern(Quantity quantity) {
    switch (quantity) {
    case Quantity::PotentialEnergy:
        return {6, 4};
    case Quantity::TotalEnergy:
        return {2, 3};
    default:
        return {};
    }
}

std::vector<double> CursorDashes() {
    return {1, 2};
}

// A quantity without a case of its own lands in the energy chart, so a new one that belongs
// elsewhere needs a case here.
Chart ChartOf(Quantity quantity) {
    switch (quantity) {
    case Quantity::Height:
        return Chart::Height;
    case Quantity::Velocity:
        return Chart::Velocity;
    default:
        return Chart::Energy;
    }
}

// Asks ChartOf about each quantity instead of keeping a second list, so the two cannot disagree.
// The curves come in the order of the Quantity values, which must run from 0 without gaps.
std::vector<Quantity> QuantitiesOf(Chart chart) {
    std::vector<Quantity> quantities;
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        if (ChartOf(static_cast<Quantity>(q)) == chart) {
            quantities.push_back(static_cast<Quantity>(q));
        }
    }
    return quantities;
}

std::string_view ChartTitle(Chart chart) {
    switch (chart) {
    case Chart::Height:
        return swedish(Text::DiagramHeightTitle);
    case Chart::Velocity:
        return swedish(Text::DiagramVelocityTitle);
    case Chart::Energy:
        return swedish(Text::DiagramEnergyTitle);
    }
    return {};
}

std::string_view TimeAxisTitle() {
    return swedish(Text::DiagramTimeAxis);
}

std::string_view QuantityName(Quantity quantity) {
    switch (quantity) {
    case Quantity::Height:
        return swedish(Text::HeightName);
    case Quantity::Velocity:
        return swedish(Text::VelocityName);
    case Quantity::KineticEnergy:
        return swedish(Text::EnergyName);
    case Quantity::PotentialEnergy:
        return swedish(Text::PotentialEnergyName);
    case Quantity::TotalEnergy:
        return swedish(Text::TotalEnergyName);
    }
    return {};
}

// The height and velocity charts have one quantity each, so the body's name is enough there; the
// energy chart has several per body and needs both names.
std::string CurveName(Quantity quantity, std::string_view bodyName) {
    if (ChartOf(quantity) != Chart::Energy) {
        return std::string(bodyName);
    }
    return texts::Fill(Text::DiagramEnergyOfBody, {QuantityName(quantity), bodyName});
}

std::string_view BounceMarkName() {
    return swedish(Text::DiagramBounceMark);
}

// Slot 0 is t, and quantity number q lands in slot q + 1.
std::array<double, 1 + QuantityCount> PointerReadoutValues(const lesson::PlotValues& values) {
    std::array<double, 1 + QuantityCount> out{values.t};
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        out[q + 1] = ValueOf(values, static_cast<Quantity>(q));
    }
    return out;
}

// Finds the first tick at or after t and steps back one if the tick before is nearer. With ticks
// at 0.10 and 0.11, 0.104 gives the earlier; on an exact tie the later one stays. Past the end the
// last tick is taken. An empty recording gives its size, 0, which is no valid index, so the caller
// must check for it.
std::size_t NearestTick(const lesson::Recording& recording, double t) {
    if (recording.empty()) {
        return recording.size();
    }
    std::size_t index = recording.firstIndexAtOrAfter(static_cast<Extended>(t));
    if (index == recording.size() ||
        (index > 0 && t - static_cast<double>(recording.tick(index - 1).t) <
                          static_cast<double>(recording.tick(index).t) - t)) {
        index = index == 0 ? 0 : index - 1;
    }
    return index;
}

TimeRange FollowRange(double first, double last) {
    constexpr double span = DiagramPace::FollowSeconds;
    if (last - first < span) {
        return {first, first + span};
    }
    // Times are sums of 10 ms steps: 25,000 may be a hair over 25 in binary.
    const double to = std::ceil(last - 1e-9);
    return {to - span, to};
}

// From 0 to 0.3 recorded, this gives 0 to 1, so the range never has zero width.
TimeRange WholeRange(double first, double last) {
    return {first, std::max(last, first + DiagramPace::LeastWholeSeconds)};
}

TimeRange EmptyRange() {
    return {0, DiagramPace::FollowSeconds};
}

std::string FollowTip() {
    const auto seconds = static_cast<long long>(DiagramPace::FollowSeconds);
    return texts::Fill(Text::DiagramFollowTip, {std::to_string(seconds)});
}

std::vector<std::string> BounceLogHeadings() {
    std::vector<std::string> headings;
    for (const lesson::BounceColumnInfo& column : lesson::BounceLogColumns) {
        headings.push_back(column.unit.empty() ? std::string(column.heading)
                                               : texts::Fill(Text::BounceLogHeadingWithUnit,
                                                             {column.heading, column.unit}));
    }
    return headings;
}

// The numbers given to fixed are places in BounceLogColumns, from which the decimals come, so the
// cells must keep that order. The assertion guards only the count.
std::array<std::string, 5> BounceLogCells(const lesson::BounceRow& row,
                                          std::string_view decimalSeparator) {
    static_assert(lesson::BounceLogColumns.size() == 5);
    const auto fixed = [&](std::size_t column, Extended value) {
        return lesson::FormatFixed(value, lesson::BounceLogColumns[column].decimals,
                                   decimalSeparator);
    };
    // Until the ball has turned, the highest point so far is not yet h_n: a pupil would read a
    // ratio that climbs while the ball rises, so both cells stay empty meanwhile.
    return {std::to_string(row.n), fixed(1, row.t), row.reachedTop ? fixed(2, row.hTop) : "",
            fixed(3, row.hIdeal), row.reachedTop ? fixed(4, row.ratio) : ""};
}

namespace {

// The columns after the five: heading, unit, decimals.
struct EnergyColumn {
    Text heading;
    std::string_view unit;
    int decimals;
};
// BounceLogTableCells pairs these with its values by place, so a column added or moved here needs
// the same change there.
constexpr std::array<EnergyColumn, 4> BounceEnergyColumns{{
    {Text::BounceLogEnergyBefore, "J", 2},
    {Text::BounceLogEnergyAfter, "J", 2},
    {Text::BounceLogFlightChange, "J", 2},
    {Text::BounceLogSinceRelease, "s", 2},
}};

// NaN marks a value that does not exist, and its cell stays empty.
std::string fixedOrEmpty(Extended value, int decimals, std::string_view separator) {
    return ext::isnan(value) ? std::string() : lesson::FormatFixed(value, decimals, separator);
}

} // namespace

std::vector<std::string> BounceLogTableHeadings() {
    std::vector<std::string> headings = BounceLogHeadings();
    for (const EnergyColumn& column : BounceEnergyColumns) {
        headings.push_back(
            texts::Fill(Text::BounceLogHeadingWithUnit, {swedish(column.heading), column.unit}));
    }
    return headings;
}

// Gives nine cells, the five basic ones and the four on energy, in the order of
// BounceLogTableHeadings. A row past the end gives no cells at all.
std::vector<std::string> BounceLogTableCells(const lesson::Recording& recording, std::size_t row,
                                             std::string_view decimalSeparator) {
    const lesson::BounceSeries& series = recording.series();
    if (row >= series.rows.size()) {
        return {};
    }
    const auto five = BounceLogCells(series.rows[row], decimalSeparator);
    std::vector<std::string> cells(five.begin(), five.end());
    const BounceEnergy energy = BounceEnergyOf(recording, row);
    const Extended values[] = {energy.before, energy.after, energy.flight, energy.sinceRelease};
    for (std::size_t c = 0; c < BounceEnergyColumns.size(); ++c) {
        cells.push_back(fixedOrEmpty(values[c], BounceEnergyColumns[c].decimals, decimalSeparator));
    }
    return cells;
}

std::string BounceLogHeadText(const lesson::Recording& recording,
                              std::string_view decimalSeparator) {
    const lesson::BounceSeries& series = recording.series();
    // A negative body means that none is chosen for the series, so there is no heading to write.
    if (series.settings.body < 0) {
        return {};
    }
    // The factor is shown in hundredths without decimals: a k of 0.85 reads 85.
    return texts::Fill(Text::BounceLogHead,
                       {lesson::FormatFixed(series.h0, 3, decimalSeparator),
                        lesson::FormatFixed(series.settings.k * 100.0_ext, 0, decimalSeparator)});
}

std::string_view BounceLogWhyText() {
    return swedish(Text::BounceLogWhy);
}

} // namespace presentation

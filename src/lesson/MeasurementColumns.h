// The columns of the measurements and of the bounce log, listed once: the name tyngdlek-sim
// and the text exports write in their header, the Swedish heading and unit a workbook or a
// table shows, and how a value is written. The table tool, the CSV and tab-separated exports,
// the workbook and the bounce-log table all take their columns from here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lesson {

// How a column's value is written.
enum class ColumnWriting : std::uint8_t {
    Integer, // a whole number: 120
    Readout, // the panel's "#.0" text of the value: ",1", "27,2"
    Exact,   // 21 significant digits, as printf's "%.21Lg": 0.0699999999999999999935
    Short,   // the shortest text that reads back as the same double: 0,81
    Fixed,   // a given number of decimals (ColumnInfo::decimals): 27,250
    Text,    // words: "running", "Tellus/Månen"
};

// What a column holds.
enum class Column : std::uint8_t {
    Tick,               // 1, number of the tick since start-up
    Time,               // s, the time readout
    Velocity,           // m/s, the velocity readout, positive downward
    KineticEnergy,      // J, the energy readout
    Height,             // m, the height readout
    Top,                // px, the ball's top edge in the window
    State,              // "running", or "paused" in the tick in which the ball fell off
    TimeExact,          // s, the time in full
    TopEdgeExact,       // m, the ball's top edge below the top of the scene, in full
    VelocityExact,      // m/s, the velocity in full
    HeightExact,        // m, the height in full
    Acceleration,       // m/s², the body's acceleration
    KineticEnergyExact, // J, the kinetic energy in full
    PotentialEnergy,    // J, m·a·h in full
    TotalEnergy,        // J, the kinetic and the potential energy together, in full
    Body,               // the body's name as the list shows it
    BounceFactor,       // 1, the share of kinetic energy kept at a bounce
    Mass,               // kg
    Scale,              // px/m
    Event,              // what happened before the tick
};

struct ColumnInfo {
    Column column;
    std::string_view name;    // in the header of the CSV and the tab-separated text
    std::string_view heading; // Swedish, for a workbook or a table on screen
    std::string_view unit;    // empty for none
    ColumnWriting writing;
};

// The measurements' columns in the order the exports write them. The first seven are
// tyngdlek-sim's columns, byte for byte; the next three are what its --precise adds.
inline constexpr std::array<ColumnInfo, 20> MeasurementColumns{{
    {Column::Tick, "tick", "Tick", "", ColumnWriting::Integer},
    {Column::Time, "t", "Tid t", "s", ColumnWriting::Readout},
    {Column::Velocity, "v", "Hastighet v, positiv nedåt", "m/s", ColumnWriting::Readout},
    {Column::KineticEnergy, "E", "Rörelseenergi", "J", ColumnWriting::Readout},
    {Column::Height, "h", "Höjd h", "m", ColumnWriting::Readout},
    {Column::Top, "top", "Bollens överkant", "bildpunkter", ColumnWriting::Integer},
    {Column::State, "state", "Tillstånd", "", ColumnWriting::Text},
    {Column::TimeExact, "t_exact", "Tid t, exakt", "s", ColumnWriting::Exact},
    {Column::TopEdgeExact, "y_exact", "Överkantens djup y, exakt", "m", ColumnWriting::Exact},
    {Column::VelocityExact, "v_exact", "Hastighet v, exakt", "m/s", ColumnWriting::Exact},
    {Column::HeightExact, "h_exact", "Höjd h, exakt", "m", ColumnWriting::Exact},
    {Column::Acceleration, "a", "Tyngdacceleration a", "m/s²", ColumnWriting::Exact},
    {Column::KineticEnergyExact, "Ek_exact", "Rörelseenergi Ek, exakt", "J", ColumnWriting::Exact},
    {Column::PotentialEnergy, "Ep_exact", "Lägesenergi Ep, exakt", "J", ColumnWriting::Exact},
    {Column::TotalEnergy, "Etot_exact", "Total energi E = Ek + Ep, exakt", "J",
     ColumnWriting::Exact},
    {Column::Body, "body", "Himlakropp", "", ColumnWriting::Text},
    {Column::BounceFactor, "k", "Studsfaktor k", "", ColumnWriting::Short},
    {Column::Mass, "m", "Massa m", "kg", ColumnWriting::Short},
    {Column::Scale, "ppm", "Skala", "bildpunkter/m", ColumnWriting::Integer},
    {Column::Event, "event", "Händelse", "", ColumnWriting::Text},
}};
// tyngdlek-sim's own columns, the first of the list.
inline constexpr std::size_t ToolColumnCount = 7;
// What tyngdlek-sim --precise adds after them.
inline constexpr std::size_t ToolPreciseColumnCount = 3;

// The position of a column in MeasurementColumns.
constexpr std::size_t ColumnIndex(Column column) {
    for (std::size_t i = 0; i < MeasurementColumns.size(); ++i) {
        if (MeasurementColumns[i].column == column) {
            return i;
        }
    }
    return MeasurementColumns.size();
}

// The bounce log's columns, in the order the copied text, the table and the workbook show
// them. hTop and the ratio are empty while the ball still rises after its bounce.
struct BounceColumnInfo {
    std::string_view name;    // in the copied text
    std::string_view heading; // on screen and in a workbook, without its unit
    std::string_view unit;    // empty for none
    ColumnWriting writing;
    int decimals; // for ColumnWriting::Fixed
};
inline constexpr std::array<BounceColumnInfo, 5> BounceLogColumns{{
    {"n", "n", "", ColumnWriting::Integer, 0},
    {"t (s)", "Tid", "s", ColumnWriting::Fixed, 2},
    {"h_n (m)", "hₙ", "m", ColumnWriting::Fixed, 3},
    {"h_0·k^n (m)", "h₀·kⁿ", "m", ColumnWriting::Fixed, 3},
    {"kvot (%)", "Kvot", "%", ColumnWriting::Fixed, 1},
}};

} // namespace lesson

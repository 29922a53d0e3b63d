// The side panel's rows, each told once: which of the program's readings a readout row shows,
// with its caption, unit and the name a screen reader gives it, in the order of the panel from
// the top; and the two fields' rows with their captions, units, names, bounds and the message
// a refused key says. The desktop's side panel and the browser page's are both built from
// these tables (the page through the WebAssembly's panelRows()); their boxes are
// PanelLayout.h's.
#pragma once

#include "PanelLayout.h"
#include "ProgramModel.h"
#include "Texts.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

namespace presentation {

// The readings the panel shows, numbered as the model lists them: the four the step writes
// (ProgramModel::readoutText), then the acceleration, which only a change of body writes.
enum class Reading : int {
    Time = 0,
    Velocity = 1,
    KineticEnergy = 2,
    Height = 3,
    Acceleration = 4
};

inline constexpr std::size_t ReadingCount = 5;

struct ReadoutRow {
    Reading reading;
    // The front ends' names for the row's parts: "time" gives timeCaption, timeReadout and
    // timeUnit.
    std::string_view key;
    texts::Text caption; // "Tid ="
    texts::Text unit;    // "s"
    texts::Text name;    // "Tid": what a screen reader says before the value and the unit
};

// Top to bottom; the acceleration stands above the height.
inline constexpr std::array<ReadoutRow, ReadingCount> ReadoutRows{{
    {Reading::Time, "time", texts::Text::TimeCaption, texts::Text::TimeUnit, texts::Text::TimeName},
    {Reading::Velocity, "velocity", texts::Text::VelocityCaption, texts::Text::VelocityUnit,
     texts::Text::VelocityName},
    {Reading::KineticEnergy, "energy", texts::Text::EnergyCaption, texts::Text::EnergyUnit,
     texts::Text::EnergyName},
    {Reading::Acceleration, "acceleration", texts::Text::AccelerationCaption,
     texts::Text::AccelerationUnit, texts::Text::AccelerationName},
    {Reading::Height, "height", texts::Text::HeightCaption, texts::Text::HeightUnit,
     texts::Text::HeightName},
}};
static_assert(ReadoutRows.size() == std::size(PanelLayout::ReadoutRowTops));

// The text a reading's readout shows now.
std::string ReadingText(const model::ProgramModel& program, Reading reading);

// The digits of a non-negative bound's plain decimal form: the longest text a field takes.
constexpr int DecimalDigits(std::int32_t value) {
    int digits = 1;
    for (; value >= 10; value /= 10) {
        ++digits;
    }
    return digits;
}

enum class Field : int { Bounce = 0, Mass = 1 };

struct FieldRow {
    Field field;
    // "bounce" gives bounceCaption, bounceField and bounceUnit.
    std::string_view key;
    texts::Text caption;     // "Studsfaktor ="
    texts::Text unit;        // "%"
    texts::Text name;        // the field's full name for a screen reader, unit included
    texts::Text description; // what the field holds
    texts::Text bound;       // said when the field refuses a key; %1 is max
    std::int32_t min;
    std::int32_t max;
    int maxLength; // the longest text typing or pasting may make: max's digits
};

// Top to bottom. The top bounds are the model's; the model refuses what the field lets through
// below its own (a bounce factor below 0, a mass of 0).
inline constexpr std::array<FieldRow, 2> FieldRows{{
    {Field::Bounce, "bounce", texts::Text::BounceCaption, texts::Text::BounceUnit,
     texts::Text::BounceFieldName, texts::Text::BounceFieldDescription,
     texts::Text::BounceFieldBound, 0, model::MaxBouncePercent,
     DecimalDigits(model::MaxBouncePercent)},
    {Field::Mass, "mass", texts::Text::MassCaption, texts::Text::MassUnit,
     texts::Text::MassFieldName, texts::Text::MassFieldDescription, texts::Text::MassFieldBound, 0,
     model::MaxMassKg, DecimalDigits(model::MaxMassKg)},
}};
static_assert(FieldRows.size() == std::size(PanelLayout::FieldRowTops));

constexpr const FieldRow& RowOf(Field field) {
    return FieldRows[static_cast<std::size_t>(field)];
}

// The field's bound message with its bound filled in: "Studsfaktorn måste vara mellan 0 och
// 100 %.".
std::string BoundMessage(const FieldRow& row);

} // namespace presentation

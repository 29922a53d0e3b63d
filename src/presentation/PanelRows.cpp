/*
 * Gives the panel its texts from the model and from the field table.
 */
#include "PanelRows.h"

namespace presentation {

std::string ReadingText(const model::ProgramModel& program, Reading reading) {
    if (reading == Reading::Acceleration) {
        return program.accelerationText();
    }
    // The remaining Reading values, 0 to 3, serve directly as the model's readout indices.
    return program.readoutText(static_cast<std::size_t>(reading));
}

std::string BoundMessage(const FieldRow& row) {
    return texts::Fill(row.bound, {std::to_string(row.max)});
}

} // namespace presentation

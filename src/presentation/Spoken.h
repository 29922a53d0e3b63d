// Readings as a screen reader is to say them. The panel draws a reading below one as the
// program always has (",4"); a reader given that text says "komma fyra" or drops it, so what is
// said gets the zero before the separator ("0,4").
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace presentation {

// The reading with a zero before a separator that starts it, after its sign; any other text as
// it stands.
std::string SpokenNumber(std::string_view reading);

// What "Steg framåt" says once its tick has run: time, velocity, kinetic energy and height as the
// panel shows them (ProgramModel::readoutTexts()), each with its zero.
std::string StepAnnouncement(const std::array<std::string, 4>& readouts);

} // namespace presentation

/*
 * Puts panel readings into the form a screen reader should say, and joins four of them into one
 * announcement.
 */
#include "Spoken.h"

#include "Texts.h"

namespace presentation {

std::string SpokenNumber(std::string_view reading) {
    // For "-,4" first is 1, so the sign is copied, then "0", then ",4", giving "-0,4".
    const std::size_t first = !reading.empty() && reading.front() == '-' ? 1 : 0;
    if (first < reading.size() && (reading[first] == ',' || reading[first] == '.')) {
        std::string spoken(reading.substr(0, first));
        spoken += '0';
        spoken += reading.substr(first);
        return spoken;
    }
    return std::string(reading);
}

std::string StepAnnouncement(const std::array<std::string, 4>& readouts) {
    return texts::Fill(texts::Text::StepAnnouncement,
                       {SpokenNumber(readouts[0]), SpokenNumber(readouts[1]),
                        SpokenNumber(readouts[2]), SpokenNumber(readouts[3])});
}

} // namespace presentation

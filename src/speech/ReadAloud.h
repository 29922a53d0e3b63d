// "Läs upp": the readings and the program's changes as Swedish sentences to be spoken, for a
// pupil who does not use a screen reader. The front ends only speak what this gives them.
//
// Asked for, the command says the five readings at once. From then on reading aloud stays on
// until "Sluta läsa upp": a change of pause state or body is said once when it happens, never
// the readings on every tick. A drag of the ball and an open question hold time without the
// pupil pausing it; they say nothing, and what they leave as it was is not said either.
#pragma once

#include "ProgramModel.h"

#include <array>
#include <string>
#include <string_view>

namespace speech {

// The five readings as the panel shows them, in the panel's order: time, velocity, kinetic
// energy, acceleration, height.
struct Readings {
    std::string time;
    std::string velocity;
    std::string energy;
    std::string acceleration;
    std::string height;
};

// The readings of the model, as its panel shows them now.
Readings ReadingsOf(const model::ProgramModel& program);

// A readout text as a Swedish voice says it: "-" becomes "minus", the separator a decimal
// comma (the words are Swedish whatever separator the panel uses), a missing zero before the
// separator is put back (",5" is "0,5"), and the texts for the infinite and the undefined are
// said in words.
std::string SpokenNumber(std::string_view readout, std::string_view decimalSeparator);

// "Tid 12,3 sekunder, hastighet minus 4,2 meter per sekund, rörelseenergi 93,8 joule,
// acceleration 9,8 meter per sekund i kvadrat, höjd 3,2 meter".
std::string ReadingsSentence(const Readings& readings, std::string_view decimalSeparator);

// What the pause state and a body are said as.
std::string PauseSentence(bool running);
std::string BodySentence(int body);

// Reading aloud as a mode: on from the first "Läs upp" until "Sluta läsa upp".
class ReadAloud {
public:
    // "Läs upp": turns reading aloud on and gives the readings to say now.
    std::string readNow(const model::ProgramModel& program);
    // "Sluta läsa upp".
    void stop() { on_ = false; }
    bool on() const { return on_; }
    // After the model changed: what to say about it, once (empty: nothing new, or reading
    // aloud is off). A body change is said before a pause state change in the same call.
    std::string changes(const model::ProgramModel& program);

private:
    void remember(const model::ProgramModel& program);

    bool on_ = false;
    bool running_ = false;
    int body_ = -1;
};

} // namespace speech

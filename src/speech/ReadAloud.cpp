/*
 * Turns a model's readout texts and state into Swedish sentences and tracks what the listener was
 * last told. A number loses its sign first, then its magnitude is spelled out, and the results
 * fill sentence templates. ReadAloud keeps the last seen pause state and body: readNow() sets that
 * baseline, and changes() compares the model with it, then moves it on.
 */
#include "ReadAloud.h"

#include "Bodies.h"
#include "Texts.h"

namespace speech {

Readings ReadingsOf(const model::ProgramModel& program) {
    // Filled by position, so the order must match the members of Readings: readout 3 is the height
    // and goes last, after the acceleration.
    return {program.readoutText(0), program.readoutText(1), program.readoutText(2),
            program.accelerationText(), program.readoutText(3)};
}

namespace {

// A number without its sign, as said.
std::string spokenMagnitude(std::string_view readout, std::string_view decimalSeparator) {
    if (readout == "inf") {
        return std::string(texts::Swedish(texts::Text::SpokenInfinity));
    }
    if (readout == "nan") {
        return std::string(texts::Swedish(texts::Text::SpokenNotANumber));
    }
    std::string spoken;
    if (!decimalSeparator.empty() && readout.starts_with(decimalSeparator)) {
        spoken += '0';
    }
    for (std::size_t i = 0; i < readout.size();) {
        // The test for an empty separator is needed here: every text starts with an empty one, and
        // i would then advance by 0 forever.
        if (!decimalSeparator.empty() && readout.substr(i).starts_with(decimalSeparator)) {
            spoken += ',';
            i += decimalSeparator.size();
        } else {
            spoken += readout[i++];
        }
    }
    return spoken;
}

} // namespace

std::string SpokenNumber(std::string_view readout, std::string_view decimalSeparator) {
    if (readout.starts_with('-')) {
        // Taking the sign off first lets "-inf" match the word for infinity and "-,5" reach the
        // missing-zero test as ",5".
        readout.remove_prefix(1);
        return texts::Fill(texts::Text::SpokenMinus, {spokenMagnitude(readout, decimalSeparator)});
    }
    return spokenMagnitude(readout, decimalSeparator);
}

std::string ReadingsSentence(const Readings& r, std::string_view separator) {
    const auto said = [separator](const std::string& text) {
        return SpokenNumber(text, separator);
    };
    return texts::Fill(
        texts::Text::ReadingsSentence,
        {said(r.time), said(r.velocity), said(r.energy), said(r.acceleration), said(r.height)});
}

std::string PauseSentence(bool running) {
    return std::string(
        texts::Swedish(running ? texts::Text::TimeRunsSentence : texts::Text::PausedSentence));
}

std::string BodySentence(int body) {
    if (body < 0 || static_cast<std::size_t>(body) >= Bodies.size()) {
        return {};
    }
    // "Tellus/Månen" is said as two words and "Jupiter (hypotetiskt)" without its brackets.
    std::string name;
    for (const char c : Bodies[static_cast<std::size_t>(body)].Name) {
        if (c == '/') {
            name += ' ';
        } else if (c == '(') {
            // The space before the bracket goes, so "Jupiter (hypotetiskt)" becomes "Jupiter,
            // hypotetiskt" and not "Jupiter , hypotetiskt".
            if (name.ends_with(' ')) {
                name.pop_back();
            }
            name += ", ";
        } else if (c != ')') {
            name += c;
        }
    }
    return texts::Fill(texts::Text::BodySentence, {name});
}

std::string ReadAloud::readNow(const model::ProgramModel& program) {
    on_ = true;
    remember(program);
    return ReadingsSentence(ReadingsOf(program), program.decimalSeparator());
}

std::string ReadAloud::changes(const model::ProgramModel& program) {
    // A drag or a question holds time for a moment; what it leaves is looked at afterwards.
    if (!on_ || program.dragging() || program.questionOpen()) {
        // The remembered state is left alone, so a change that outlasts the drag or question is
        // still found by a later call.
        return {};
    }
    std::string said;
    if (program.body() != body_) {
        said = BodySentence(program.body());
    }
    if (program.running() != running_) {
        said += (said.empty() ? "" : ", ") + PauseSentence(program.running());
    }
    remember(program);
    return said;
}

void ReadAloud::remember(const model::ProgramModel& program) {
    running_ = program.running();
    body_ = program.body();
}

} // namespace speech

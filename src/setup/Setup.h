// A lesson's set-up in one line of text: the query of the page's address, which the desktop
// program also takes on its command line, e.g.
//
//   kropp=Tellus/M%C3%A5nen&studsfaktor=70&massa=1&hojd=10&paus
//
// Names: kropp (the body list's text or its number 0-9), studsfaktor (%), massa (kg),
// skala (px/m), hojd or höjd (m above the ground, comma or point), paus (start paused),
// diagram (open the lesson tools), tempo=normal|sakta|mycket-sakta (also 1, 1/4, 1/10),
// helskarm=ja|nej (answers the start question). Values go
// through the model's own rules and bounds, as if typed into the field or the question; one
// that does not pass is named in the message and the others are used. Nothing in a set-up
// runs, loads or fetches anything: it is only read into the fields below. Plain C++, no Qt.
#pragma once

#include "ProgramModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

// What a set-up asks for; an empty optional is a setting the link leaves as it is.
struct Setup {
    std::optional<int> body;                   // index in the body list
    std::optional<std::int64_t> bouncePercent; // %, share of kinetic energy kept at a bounce
    std::optional<std::int64_t> massKg;        // kg
    std::optional<std::int64_t> scalePpm;      // px/m
    std::optional<std::string> height;         // m above the ground, as written (comma or point)
    std::optional<model::Tempo> tempo;         // how fast the ticks are played
    bool paused = false;                       // the ball waits at its height until "Fortsätt"
    bool diagram = false;                      // the lesson tools open at the start
    std::optional<bool> fullScreen;            // the answer to the start question
};

// A set-up read from text, with what could not be read.
struct ReadSetup {
    Setup setup;
    // One Swedish sentence for each value that was not taken, e.g. "Länken anger kropp
    // Vulcanus; det finns ingen sådan himlakropp."
    std::vector<std::string> refusals;
    // Names the program does not know, as written (made safe to show), in order.
    std::vector<std::string> unknown;
};

// Reads a query ("kropp=Mars&hojd=10", with or without the leading '?') or a whole address
// holding one (the part after '?' and before '#'). Percent escapes are decoded as UTF-8, '+'
// is a blank. A name given twice counts the first time.
ReadSetup ReadSetupText(std::string_view text);

// The query for a set-up, percent-encoded, names in the order above ("" for an empty set-up).
std::string SetupQuery(const Setup& setup);

// The set-up of the model as it stands: body, bounce factor, mass, scale, the ball's height
// above the ground (to a hundredth of a metre, rounded down so that it stays in the scene),
// whether it is paused and a tempo other than Normal.
Setup CurrentSetup(const model::ProgramModel& model);

// Applies the settings to a model that has made its start (applyStartSettings) and knows its
// scene: scale, body, bounce factor, mass, tempo, then the height, each through the model's
// own command. Returns a sentence for each value the model refused. Pause, diagram and the start
// question are the front end's: it reads them from the set-up.
std::vector<std::string> ApplySetup(model::ProgramModel& model, const Setup& setup);

// The one message to show for what was not taken, or "" when everything was: the refusals,
// the unknown names, then "Övriga värden används." when anything else was taken.
std::string SetupMessage(const ReadSetup& read, const std::vector<std::string>& applyRefusals);

} // namespace setup

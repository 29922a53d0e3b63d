// The measurements as CSV or tab-separated text.
#include "MeasurementTable.h"

#if !TYNGDLEK_X87_EXTENDED
#include "SoftExtendedText.h"
#endif

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace lesson {

namespace {

void appendInteger(std::string& text, std::int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, result.ptr);
}

// The point of a number written by to_chars replaced by the given separator.
void appendWithSeparator(std::string& text, std::string_view number, std::string_view separator) {
    const std::size_t point = number.find('.');
    if (point == std::string_view::npos) {
        text.append(number);
        return;
    }
    text.append(number.substr(0, point));
    text.append(separator);
    text.append(number.substr(point + 1));
}

// The shortest text without an exponent that reads back as the same double: 0.81 for the
// bounce factor however it was rounded in the extended type, 1000000000 for the largest mass.
std::string shortText(Extended value, std::string_view separator) {
    char digits[400]; // room for any double written out in full
    const double number = static_cast<double>(value);
#if defined(__cpp_lib_to_chars)
    const auto result =
        std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed);
    const auto length = static_cast<std::size_t>(result.ptr - digits);
#else
    // A standard library without to_chars for doubles (Emscripten's libc++ 14): the fewest
    // decimals that read back as the same double, which is the same text for the bounce
    // factors and masses the fields allow. Its C library's numeric locale is always "C".
    int length = 0;
    for (int decimals = 0; decimals <= 17; ++decimals) {
        length = std::snprintf(digits, sizeof digits, "%.*f", decimals, number);
        if (std::strtod(digits, nullptr) == number) {
            break;
        }
    }
#endif
    std::string text;
    appendWithSeparator(text, std::string_view(digits, static_cast<std::size_t>(length)),
                        separator);
    return text;
}

std::string_view separatorFor(const ExportOptions& options) {
    return options.format == TableFormat::Csv ? std::string_view(".")
                                              : std::string_view(options.decimalSeparator);
}

void appendEventText(std::string& text, const Event& event, std::string_view separator) {
    if (event.kind == EventKind::FallOff) {
        return; // written in the line of the tick it happened in, from the tick's own flag
    }
    if (!text.empty()) {
        text += "; ";
    }
    switch (event.kind) {
    case EventKind::Start:
        text += "start";
        break;
    case EventKind::DragStart:
        text += "dragning";
        break;
    case EventKind::DragRelease:
        text += "släppt vid h = ";
        text += FormatReadout(event.h, separator);
        text += " m";
        break;
    case EventKind::Body:
        text += "himlakropp: ";
        text += event.settings.bodyName;
        break;
    case EventKind::BounceFactor:
        text += "studsfaktor: ";
        appendInteger(text, Round(event.settings.k * 100.0_ext));
        text += " %";
        break;
    case EventKind::Mass:
        text += "massa: ";
        text += shortText(event.settings.m, separator);
        text += " kg";
        break;
    case EventKind::Scale:
        text += "skala: ";
        appendInteger(text, event.settings.ppm);
        text += " bildpunkter per meter";
        break;
    case EventKind::Pause:
        text += "paus";
        break;
    case EventKind::Resume:
        text += "fortsätt";
        break;
    case EventKind::FallOff:
        break;
    }
}

// Writes the lines of the recording to sink(const std::string&); stops at the first false.
template <typename Sink>
bool writeMeasurements(const Recording& recording, const ExportOptions& options, Sink&& sink) {
    const std::string_view separator = separatorFor(options);
    LineBuilder line(options.format);
    AppendMeasurementHeader(line);
    for (const char* name : {"body", "k", "m", "ppm", "event"}) {
        line.field(name);
    }
    if (!sink(line.finish())) {
        return false;
    }

    const std::deque<Event>& events = recording.events();
    auto nextEvent = events.begin();
    std::string event;
    std::string number;
    for (std::size_t i = 0; i < recording.size(); ++i) {
        const TickRecord tick = recording.tick(i);
        const Settings& settings = recording.settingsAt(i);
        event.clear();
        if (i == 0) {
            event += "mätvärdena börjar vid tick ";
            appendInteger(event, tick.tick);
        }
        // Events dropped with older ticks are no longer in the list; those after the last
        // tick belong to no line.
        while (nextEvent != events.end() && nextEvent->beforeTick <= tick.tick) {
            appendEventText(event, *nextEvent, separator);
            ++nextEvent;
        }
        if (tick.rebound) {
            event += event.empty() ? "studs" : "; studs";
        }
        if (tick.fellOff) {
            event += event.empty() ? "föll ut" : "; föll ut";
        }

        line.clear();
        AppendMeasurementFields(line, tick, separator);
        line.field(settings.bodyName);
        line.field(shortText(settings.k, separator));
        line.field(shortText(settings.m, separator));
        number.clear();
        appendInteger(number, settings.ppm);
        line.field(number);
        line.field(event);
        if (!sink(line.finish())) {
            return false;
        }
    }
    return true;
}

template <typename Sink>
bool writeBounceLog(const Recording& recording, const ExportOptions& options, Sink&& sink) {
    const std::string_view separator = separatorFor(options);
    LineBuilder line(options.format);
    for (const char* name : {"n", "t (s)", "h_n (m)", "h_0·k^n (m)", "kvot (%)"}) {
        line.field(name);
    }
    if (!sink(line.finish())) {
        return false;
    }
    std::string number;
    for (const BounceRow& row : recording.series().rows) {
        line.clear();
        number.clear();
        appendInteger(number, row.n);
        line.field(number);
        line.field(FormatFixed(row.t, 2, separator));
        // A row whose ball is still rising has no h_n yet: its two fields stay empty.
        line.field(row.reachedTop ? FormatFixed(row.hTop, 3, separator) : std::string());
        line.field(FormatFixed(row.hIdeal, 3, separator));
        line.field(row.reachedTop ? FormatFixed(row.ratio, 1, separator) : std::string());
        if (!sink(line.finish())) {
            return false;
        }
    }
    return true;
}

} // namespace

LineBuilder::LineBuilder(TableFormat format) : format_(format) {
    line_.reserve(256);
}

void LineBuilder::clear() {
    line_.clear();
    first_ = true;
}

void LineBuilder::field(std::string_view text) {
    const char delimiter = format_ == TableFormat::Csv ? ',' : '\t';
    if (!first_) {
        line_ += delimiter;
    }
    first_ = false;
    // A plain loop: the table tool writes millions of these fields.
    bool quote = false;
    for (const char c : text) {
        if (c == delimiter || c == '"' || c == '\r' || c == '\n') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        line_.append(text);
        return;
    }
    line_ += '"';
    for (const char c : text) {
        if (c == '"') {
            line_ += '"';
        }
        line_ += c;
    }
    line_ += '"';
}

const std::string& LineBuilder::finish() {
    line_ += "\r\n";
    first_ = true;
    return line_;
}

void AppendMeasurementHeader(LineBuilder& line) {
    for (const char* name : {"tick", "t", "v", "E", "h", "top", "state"}) {
        line.field(name);
    }
}

void AppendMeasurementFields(LineBuilder& line, const TickRecord& tick,
                             std::string_view decimalSeparator) {
    std::string number;
    appendInteger(number, tick.tick);
    line.field(number);
    line.field(FormatReadout(tick.t, decimalSeparator));
    line.field(FormatReadout(tick.v, decimalSeparator));
    line.field(FormatReadout(tick.E, decimalSeparator));
    line.field(FormatReadout(tick.h, decimalSeparator));
    number.clear();
    appendInteger(number, tick.top);
    line.field(number);
    line.field(tick.fellOff ? "paused" : "running");
}

bool WriteMeasurements(const Recording& recording, std::ostream& out,
                       const ExportOptions& options) {
    return writeMeasurements(recording, options,
                             [&](const std::string& line) {
                                 out.write(line.data(), static_cast<std::streamsize>(line.size()));
                                 return static_cast<bool>(out);
                             }) &&
           static_cast<bool>(out.flush());
}

bool WriteMeasurements(const Recording& recording, const ExportOptions& options,
                       const std::function<bool(std::string_view line)>& sink) {
    return writeMeasurements(recording, options,
                             [&](const std::string& line) { return sink(line); });
}

std::string MeasurementsText(const Recording& recording, const ExportOptions& options) {
    std::string text;
    writeMeasurements(recording, options, [&](const std::string& line) {
        text += line;
        return true;
    });
    return text;
}

bool WriteBounceLog(const Recording& recording, std::ostream& out, const ExportOptions& options) {
    return writeBounceLog(recording, options,
                          [&](const std::string& line) {
                              out.write(line.data(), static_cast<std::streamsize>(line.size()));
                              return static_cast<bool>(out);
                          }) &&
           static_cast<bool>(out.flush());
}

std::string BounceLogText(const Recording& recording, const ExportOptions& options) {
    std::string text;
    writeBounceLog(recording, options, [&](const std::string& line) {
        text += line;
        return true;
    });
    return text;
}

std::string FormatFixed(Extended x, int decimals, std::string_view decimalSeparator) {
    if (ext::isnan(x)) {
        return {};
    }
    constexpr std::size_t room = 128;
#if TYNGDLEK_X87_EXTENDED
    char digits[room];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, x, std::chars_format::fixed, decimals);
    const bool fits = result.ec == std::errc{};
    std::string_view number(digits, fits ? static_cast<std::size_t>(result.ptr - digits) : 0);
#else
    // The same digits as the C library's, from the software type's bits.
    const std::string fixed = FixedText(x, decimals);
    const bool fits = fixed.size() <= room;
    std::string_view number(fixed);
#endif
    if (!fits) {
        return FormatReadout(x, decimalSeparator); // beyond the buffer: the panel's own text
    }
    // A tiny negative value rounds to "-0.000"; the sign of zero means nothing to a reader.
    if (number.front() == '-' && number.find_first_not_of("-0.") == std::string_view::npos) {
        number.remove_prefix(1);
    }
    std::string text;
    appendWithSeparator(text, number, decimalSeparator);
    return text;
}

} // namespace lesson

// The measurements as text: CSV after RFC 4180 for any program, or tab-separated text with
// the user's decimal separator for a spreadsheet. Both end every line with CR LF.
//
// The first seven columns, tick,t,v,E,h,top,state, are written by one piece of code for the
// program's export and for tyngdlek-sim's --format csv, so the two agree byte for byte.
#pragma once

#include "Recording.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace lesson {

enum class TableFormat {
    Csv, // fields separated by commas, quoted when they hold a comma, quote or line break
    Tab, // fields separated by tabs, quoted when they hold a tab, quote or line break
};

// Builds one line of a table at a time, reusing its buffer.
class LineBuilder {
public:
    explicit LineBuilder(TableFormat format);

    // Starts a new line.
    void clear();
    // Adds a field, quoted (its quotes doubled) when the format needs it.
    void field(std::string_view text);
    // Ends the line with CR LF and returns it; valid until the next clear().
    const std::string& finish();

private:
    TableFormat format_;
    std::string line_;
    bool first_ = true;
};

// The names of the seven shared columns: tick,t,v,E,h,top,state.
void AppendMeasurementHeader(LineBuilder& line);
// The seven shared fields of a tick: its number, the four readouts as the panel writes them
// (FormatReadout with the given separator), the ball's top and "running", or "paused" in the
// tick in which the ball fell out of the window.
void AppendMeasurementFields(LineBuilder& line, const TickRecord& tick,
                             std::string_view decimalSeparator);

struct ExportOptions {
    TableFormat format = TableFormat::Csv;
    std::string decimalSeparator = "."; // UTF-8; CSV is written with "." whatever is given
};

// The whole recording: a header, then one line per kept tick with the seven shared columns
// and body, k, m, ppm, event. The event column of the first line says from which tick the
// measurements begin; the others name what happened before that tick (drag, body, ...), a
// rebound ("studs") and a fall-off ("föll ut"). Returns false when the stream failed.
bool WriteMeasurements(const Recording& recording, std::ostream& out, const ExportOptions& options);
std::string MeasurementsText(const Recording& recording, const ExportOptions& options);
// The same lines handed one by one, each with its line end, to `sink`, which returns false to
// stop; for a caller that keeps the text in a container of its own, without a second copy of
// an hour's text on the way. Returns false when the sink stopped.
bool WriteMeasurements(const Recording& recording, const ExportOptions& options,
                       const std::function<bool(std::string_view line)>& sink);

// The bounce log of the current series: n, t (s), h_n (m), h_0·k^n (m), kvot (%).
bool WriteBounceLog(const Recording& recording, std::ostream& out, const ExportOptions& options);
std::string BounceLogText(const Recording& recording, const ExportOptions& options);

// x with the given number of decimals (rounded to nearest), with the given separator; used by
// the bounce log, whose heights shrink below what "#.0" shows. NaN gives an empty text.
std::string FormatFixed(Extended x, int decimals, std::string_view decimalSeparator);

} // namespace lesson

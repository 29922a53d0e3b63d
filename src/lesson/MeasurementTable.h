// The measurements as text: CSV after RFC 4180 for any program, or tab-separated text with
// the user's decimal separator for a spreadsheet. Both end every line with CR LF.
//
// The columns come from the one list of MeasurementColumns.h. The first seven, and the three
// exact ones after them, are written by one piece of code for the program's export and for
// tyngdlek-sim's --format csv, so the two agree byte for byte.
#pragma once

#include "MeasurementColumns.h"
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

// The names of the columns [first, first + count) of MeasurementColumns: the tool's seven are
// tick,t,v,E,h,top,state.
void AppendMeasurementHeader(LineBuilder& line, std::size_t first = 0,
                             std::size_t count = ToolColumnCount);

// What one line of the measurements holds: a tick, the settings it ran with, and the text of
// the event column.
struct MeasurementRow {
    const TickRecord& tick;
    const Settings& settings;
    std::string_view event;
};

// The fields of the columns [first, first + count) of MeasurementColumns for one tick, each
// written as the list says. The tool's seven are its number, the four readouts as the panel
// writes them (FormatReadout with `decimalSeparator`), the ball's top and "running", or
// "paused" in the tick in which the ball fell out of the window; the exact ones follow with
// 21 significant digits and `exactSeparator` (the tool's are always written with a point).
void AppendMeasurementFields(LineBuilder& line, const MeasurementRow& row,
                             std::string_view decimalSeparator, std::string_view exactSeparator,
                             std::size_t first = 0, std::size_t count = ToolColumnCount);

// The value of a column in full, in the simulation's type: the exact columns and the readouts
// before they are rounded for the panel. Not for the text columns (State, Body, Event), which
// give 0.
Extended ColumnValue(Column column, const TickRecord& tick, const Settings& settings);

struct ExportOptions {
    TableFormat format = TableFormat::Csv;
    std::string decimalSeparator = "."; // UTF-8; CSV is written with "." whatever is given
};

// The whole recording: a header, then one line per kept tick with every column of
// MeasurementColumns: the seven shared with the tool, the exact values, and body, k, m, ppm,
// event. The event column of the first line says from which tick the
// measurements begin; the others name what happened before that tick (drag, body, ...), a
// rebound ("studs") and a fall-off ("föll ut"). Returns false when the stream failed.
bool WriteMeasurements(const Recording& recording, std::ostream& out, const ExportOptions& options);
std::string MeasurementsText(const Recording& recording, const ExportOptions& options);
// The same lines handed one by one, each with its line end, to `sink`, which returns false to
// stop; for a caller that keeps the text in a container of its own, without a second copy of
// an hour's text on the way. Returns false when the sink stopped.
bool WriteMeasurements(const Recording& recording, const ExportOptions& options,
                       const std::function<bool(std::string_view line)>& sink);

// Hands each kept tick to `row`, oldest first, with the settings it ran with and the text of
// its event column (numbers in it written with `decimalSeparator`), as the exports write them;
// `row` returns false to stop. Returns false when it stopped.
bool ForEachMeasurementRow(const Recording& recording, std::string_view decimalSeparator,
                           const std::function<bool(const MeasurementRow& row)>& row);

// The bounce log of the current series: n, t (s), h_n (m), h_0·k^n (m), kvot (%).
bool WriteBounceLog(const Recording& recording, std::ostream& out, const ExportOptions& options);
std::string BounceLogText(const Recording& recording, const ExportOptions& options);

// x with 21 significant digits, as printf's "%.21Lg" writes it in the "C" locale, with the
// given separator in place of the point; whatever the C library's locale is.
std::string FormatExact(Extended x, std::string_view decimalSeparator);
// The same into `text`, which is cleared first; for the table tool's rows.
void FormatExact(Extended x, std::string_view decimalSeparator, std::string& text);

// x with the given number of decimals (rounded to nearest), with the given separator; used by
// the bounce log, whose heights shrink below what "#.0" shows. NaN gives an empty text.
std::string FormatFixed(Extended x, int decimals, std::string_view decimalSeparator);

} // namespace lesson

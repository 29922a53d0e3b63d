// The measurements as CSV or tab-separated text.
#include "MeasurementTable.h"

#if !TYNGDLEK_X87_EXTENDED
#include "SoftExtendedText.h"
#endif

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
// Hands each kept tick, oldest first, to row(const MeasurementRow&); stops at the first false.
template <typename Row>
bool forEachRow(const Recording& recording, std::string_view separator, Row&& row) {
    const std::deque<Event>& events = recording.events();
    auto nextEvent = events.begin();
    std::string event;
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
        if (!row(MeasurementRow{tick, settings, event})) {
            return false;
        }
    }
    return true;
}

// Writes the lines of the recording to sink(const std::string&); stops at the first false.
template <typename Sink>
bool writeMeasurements(const Recording& recording, const ExportOptions& options, Sink&& sink) {
    const std::string_view separator = separatorFor(options);
    LineBuilder line(options.format);
    AppendMeasurementHeader(line, 0, MeasurementColumns.size());
    if (!sink(line.finish())) {
        return false;
    }
    return forEachRow(recording, separator, [&](const MeasurementRow& row) {
        line.clear();
        AppendMeasurementFields(line, row, separator, separator, 0, MeasurementColumns.size());
        return sink(line.finish());
    });
}

template <typename Sink>
bool writeBounceLog(const Recording& recording, const ExportOptions& options, Sink&& sink) {
    const std::string_view separator = separatorFor(options);
    LineBuilder line(options.format);
    for (const BounceColumnInfo& column : BounceLogColumns) {
        line.field(column.name);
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
        const auto fixed = [&](std::size_t column, Extended value) {
            line.field(FormatFixed(value, BounceLogColumns[column].decimals, separator));
        };
        fixed(1, row.t);
        // A row whose ball is still rising has no h_n yet: its two fields stay empty.
        if (row.reachedTop) {
            fixed(2, row.hTop);
        } else {
            line.field({});
        }
        fixed(3, row.hIdeal);
        if (row.reachedTop) {
            fixed(4, row.ratio);
        } else {
            line.field({});
        }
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

void AppendMeasurementHeader(LineBuilder& line, std::size_t first, std::size_t count) {
    const std::size_t end = std::min(first + count, MeasurementColumns.size());
    for (std::size_t i = first; i < end; ++i) {
        line.field(MeasurementColumns[i].name);
    }
}

Extended ColumnValue(Column column, const TickRecord& tick, const Settings& settings) {
    switch (column) {
    case Column::Tick:
        return static_cast<Extended>(tick.tick);
    case Column::Time:
    case Column::TimeExact:
        return tick.t;
    case Column::Velocity:
        return tick.v;
    case Column::VelocityExact:
        // The state's velocity after the step, as tyngdlek-sim --precise prints it: 0 after a
        // fall-off, where the shown velocity is the fall's.
        return tick.vAfterStep();
    case Column::KineticEnergy:
    case Column::KineticEnergyExact:
        return tick.E;
    case Column::Height:
    case Column::HeightExact:
        return tick.h;
    case Column::Top:
        return static_cast<Extended>(tick.top);
    case Column::TopEdgeExact:
        return tick.y;
    case Column::Acceleration:
        return settings.a;
    case Column::PotentialEnergy:
        // As the diagram draws it.
        return settings.m * settings.a * tick.h;
    case Column::TotalEnergy:
        return tick.E + settings.m * settings.a * tick.h;
    case Column::BounceFactor:
        return settings.k;
    case Column::Mass:
        return settings.m;
    case Column::Scale:
        return static_cast<Extended>(settings.ppm);
    case Column::State:
    case Column::Body:
    case Column::Event:
        break;
    }
    return 0;
}

void AppendMeasurementFields(LineBuilder& line, const MeasurementRow& row,
                             std::string_view decimalSeparator, std::string_view exactSeparator,
                             std::size_t first, std::size_t count) {
    const TickRecord& tick = row.tick;
    const Settings& settings = row.settings;
    std::string number;
    const std::size_t end = std::min(first + count, MeasurementColumns.size());
    for (std::size_t i = first; i < end; ++i) {
        const ColumnInfo& info = MeasurementColumns[i];
        switch (info.column) {
        case Column::State:
            line.field(tick.fellOff ? "paused" : "running");
            continue;
        case Column::Body:
            line.field(settings.bodyName);
            continue;
        case Column::Event:
            line.field(row.event);
            continue;
        default:
            break;
        }
        number.clear();
        switch (info.writing) {
        case ColumnWriting::Integer:
            appendInteger(number, info.column == Column::Tick  ? tick.tick
                                  : info.column == Column::Top ? std::int64_t{tick.top}
                                                               : std::int64_t{settings.ppm});
            break;
        case ColumnWriting::Readout:
            number = FormatReadout(ColumnValue(info.column, tick, settings), decimalSeparator);
            break;
        case ColumnWriting::Exact:
            FormatExact(ColumnValue(info.column, tick, settings), exactSeparator, number);
            break;
        case ColumnWriting::Short:
            number = shortText(ColumnValue(info.column, tick, settings), decimalSeparator);
            break;
        case ColumnWriting::Fixed:
        case ColumnWriting::Text:
            break;
        }
        line.field(number);
    }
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

bool ForEachMeasurementRow(const Recording& recording, std::string_view decimalSeparator,
                           const std::function<bool(const MeasurementRow& row)>& row) {
    return forEachRow(recording, decimalSeparator, row);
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

#if TYNGDLEK_X87_EXTENDED
namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr std::array<Wide, 39> powersOfTen = [] {
    std::array<Wide, 39> powers{};
    Wide power = 1;
    for (Wide& p : powers) {
        p = power;
        power *= 10;
    }
    return powers;
}();

// printf's "%.21Lg" of a normal x87 value between 10^-18 and 2^64, worked out from its bits
// in integers: x = m·2^-q, and the 21 digits D = x·10^p rounded to nearest, ties to even, as
// glibc rounds. The library's own conversion (printf or to_chars) takes over a microsecond a
// value, which for the eight exact columns of an hour's 360,000 ticks is seconds; this takes
// a tenth of that. Other values (zero, subnormal, huge, infinite, NaN) return false and are
// left to the library. Tests compare it with printf over the whole range it accepts.
// Returns the length written into `out`, 0 for a value left to the library.
std::size_t fastGeneral21(Extended x, char (&out)[40]) {
    std::uint64_t m = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&m, &x, sizeof m);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&x) + sizeof m,
                sizeof signExponent);
    const int biased = signExponent & 0x7fff;
    if (biased == 0 || biased == 0x7fff || (m >> 63) == 0) {
        return 0;
    }
    const int q = 16383 + 63 - biased; // x = m·2^-q
    if (q < 0 || q > 180) {
        return 0;
    }
    const Wide least = powersOfTen[20];
    const Wide most = powersOfTen[21];
    // The decimal exponent of the first digit, estimated and then put right.
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(static_cast<double>(x)))));
    Wide digits = 0;
    for (int attempt = 0;; ++attempt) {
        const int p = 20 - exponent;
        if (attempt == 3 || p < 0 || p > 38) {
            return 0;
        }
        // m·10^p in 192 bits: w2:w1:w0.
        const Wide power = powersOfTen[static_cast<std::size_t>(p)];
        const Wide low = static_cast<Wide>(m) * static_cast<std::uint64_t>(power);
        const Wide high = static_cast<Wide>(m) * static_cast<std::uint64_t>(power >> 64);
        const std::uint64_t w0 = static_cast<std::uint64_t>(low);
        const Wide middle = (low >> 64) + static_cast<std::uint64_t>(high);
        const std::uint64_t w1 = static_cast<std::uint64_t>(middle);
        const std::uint64_t w2 = static_cast<std::uint64_t>((high >> 64) + (middle >> 64));
        const std::uint64_t words[3] = {w0, w1, w2};
        const Wide bottom = (static_cast<Wide>(w1) << 64) | w0;
        // The quotient m·10^p / 2^q.
        Wide quotient = 0;
        if (q == 0) {
            if (w2 != 0) {
                return 0;
            }
            quotient = bottom;
        } else if (q < 64) {
            if ((w2 >> q) != 0) {
                return 0;
            }
            quotient = (bottom >> q) | (static_cast<Wide>(w2) << (128 - q));
        } else if (q < 128) {
            quotient = (bottom >> q) | (static_cast<Wide>(w2) << (128 - q));
        } else {
            quotient = w2 >> (q - 128);
        }
        if (quotient >= most) {
            ++exponent;
            continue;
        }
        if (quotient < least) {
            --exponent;
            continue;
        }
        // Rounding: the bit worth a half, and whether anything lies below it.
        bool up = false;
        if (q > 0) {
            const int halfBit = q - 1;
            const bool half = ((words[halfBit / 64] >> (halfBit % 64)) & 1) != 0;
            bool below = false;
            for (int word = 0; word < halfBit / 64; ++word) {
                below = below || words[word] != 0;
            }
            if (halfBit % 64 != 0) {
                below = below ||
                        (words[halfBit / 64] & ((std::uint64_t{1} << (halfBit % 64)) - 1)) != 0;
            }
            up = half && (below || (quotient & 1) != 0);
        }
        digits = quotient + (up ? 1 : 0);
        if (digits == most) {
            digits = least;
            ++exponent;
        }
        break;
    }
    // The 21 digits as text: two parts, so that only one division is of 128 bits.
    char text[21];
    const Wide split = powersOfTen[19];
    std::uint64_t tail = static_cast<std::uint64_t>(digits % split);
    auto head = static_cast<std::uint64_t>(digits / split);
    for (int i = 20; i >= 2; --i) {
        text[i] = static_cast<char>('0' + tail % 10);
        tail /= 10;
    }
    text[1] = static_cast<char>('0' + head % 10);
    text[0] = static_cast<char>('0' + head / 10);
    int last = 20; // the last digit kept: %g drops trailing zeros
    while (last > 0 && text[last] == '0') {
        --last;
    }
    std::size_t n = 0;
    const auto put = [&](char c) { out[n++] = c; };
    const auto putAll = [&](const char* from, std::size_t count) {
        std::memcpy(out + n, from, count);
        n += count;
    };
    if ((signExponent & 0x8000) != 0) {
        put('-');
    }
    if (exponent < -4 || exponent >= 21) {
        put(text[0]);
        if (last > 0) {
            put('.');
            putAll(text + 1, static_cast<std::size_t>(last));
        }
        put('e');
        put(exponent < 0 ? '-' : '+');
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude >= 100) {
            put(static_cast<char>('0' + magnitude / 100));
        }
        put(static_cast<char>('0' + magnitude / 10 % 10));
        put(static_cast<char>('0' + magnitude % 10));
    } else if (exponent >= 0) {
        putAll(text, static_cast<std::size_t>(exponent) + 1);
        if (last > exponent) {
            put('.');
            putAll(text + exponent + 1, static_cast<std::size_t>(last - exponent));
        }
    } else {
        put('0');
        put('.');
        for (int i = -1; i > exponent; --i) {
            put('0');
        }
        putAll(text, static_cast<std::size_t>(last) + 1);
    }
    return n;
}

} // namespace
#endif

void FormatExact(Extended x, std::string_view decimalSeparator, std::string& text) {
    text.clear();
#if TYNGDLEK_X87_EXTENDED
    char fast[40];
    if (const std::size_t length = fastGeneral21(x, fast); length > 0) {
        appendWithSeparator(text, std::string_view(fast, length), decimalSeparator);
        return;
    }
    // to_chars writes what printf writes, but in the "C" locale whatever the program's is
    // (the window's is the user's, whose printf would write a comma).
    char digits[64];
    const auto result =
        std::to_chars(digits, digits + sizeof digits, x, std::chars_format::general, 21);
    appendWithSeparator(text,
                        std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)),
                        decimalSeparator);
#else
    // The same digits from the software type's bits.
    appendWithSeparator(text, GeneralText(x, 21), decimalSeparator);
#endif
}

std::string FormatExact(Extended x, std::string_view decimalSeparator) {
    std::string text;
    FormatExact(x, decimalSeparator, text);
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

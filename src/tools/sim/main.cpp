// tyngdlek-sim: runs the simulation core without a window, on the window's scene, and prints
// the panel's readouts tick by tick, for preparing a lesson.
//
// The readouts are the very texts the panel would show (same core, same "#.0" text). The
// program's own texts are Swedish, like the window's.
#include "Layout.h"
#include "MeasurementTable.h"
#include "ProgramModel.h"
#include "Simulation.h"
#include "WindowsConsole.h"
#if TYNGDLEK_X87_EXTENDED
#include "X87Precision.h"
#endif

#include <algorithm>
#include <charconv>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view ProgramName = "tyngdlek-sim";

constexpr int DefaultBody = model::Start.body;
constexpr std::size_t BodyCount = Bodies.size();

// Display width of a UTF-8 text, counting each character as one column.
std::size_t columns(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
    }
    return count;
}

// The help text. The bodies, the defaults of the scene and the tick come from the tables the
// window uses.
std::string usageText() {
    // Built by appending: GCC 12 warns falsely about chains of std::string operator+.
    std::string text;
    const auto add = [&text](std::initializer_list<std::string_view> parts) {
        for (const std::string_view part : parts) {
            text += part;
        }
    };
    const std::string interval = std::to_string(Layout::TimerIntervalMs);
    const std::string lastIndex = std::to_string(BodyCount - 1);
    add({"Användning: tyngdlek-sim [flaggor]\n"
         "\n"
         "Kör Tyngdleks simulering utan fönster och skriver panelens värden, tick för tick\n"
         "(ett tick är ",
         interval,
         " ms simulerad tid).\n"
         "\n"
         "Flaggor:\n"
         "  --body NAMN|INDEX      himlakropp: namnet som i listan eller index 0-",
         lastIndex, " (", Bodies[DefaultBody].Name, ")\n"});
    // The bodies with their indexes, wrapped within 80 columns under the description.
    constexpr std::size_t indent = 25;
    constexpr std::size_t width = 80;
    std::string line(indent, ' ');
    for (std::size_t i = 0; i < BodyCount; ++i) {
        std::string entry = std::to_string(i);
        entry += ' ';
        entry += Bodies[i].Name;
        if (i + 1 < BodyCount) {
            entry += ',';
        }
        if (line.size() > indent && columns(line) + 1 + columns(entry) > width) {
            text += line;
            text += '\n';
            line.assign(indent, ' ');
        }
        if (line.size() > indent) {
            line += ' ';
        }
        line += entry;
    }
    text += line;
    text += '\n';
    const std::string ballLeft = std::to_string(Layout::BallLeft);
    const std::string groundEnd = std::to_string(Layout::GroundLeft + Layout::GroundWidth);
    const std::string clientHeight = std::to_string(Layout::ClientHeight);
    const std::string outerHeight = std::to_string(Layout::OuterHeight);
    add({"  --bounce PROCENT       studskoefficient, andel rörelseenergi som behålls, 0-",
         std::to_string(model::MaxBouncePercent),
         " (",
         std::to_string(model::Start.bouncePercent),
         ")\n"
         "  --mass KG              bollens massa, 1-",
         std::to_string(model::MaxMassKg),
         " (",
         std::to_string(model::Start.massKg),
         ")\n"
         "  --ppm N                skala i bildpunkter per meter, ",
         std::to_string(model::MinScalePpm),
         "-",
         std::to_string(model::MaxScalePpm),
         " (",
         std::to_string(model::Start.scalePpm),
         ")\n"
         "  --ticks N              antal tick, 0-100000000 (1000)\n"
         "  --left PX              bollens vänsterkant (",
         ballLeft,
         "); från ",
         groundEnd,
         " faller bollen förbi marken\n"
         "  --drop-top PX          släpp bollen från denna överkant, som efter en dragning\n"
         "  --client-height PX     klientytans höjd, 0-1000000 (",
         clientHeight,
         ")\n"
         "  --outer-height PX      fönstrets hela höjd med ram, 0-1000000 (",
         outerHeight,
         ")\n"
         "  --separator TECKEN     decimaltecken, ett skiljetecken som , eller . (från de\n"
         "                         lokala inställningarna, annars .)\n"
         "  --every N              skriv vart N:te tick, 1-100000000 (1); det sista skrivs alltid\n"
         "  --format table|csv     tabell med kolumner eller CSV enligt RFC 4180 (table)\n"
         "  --precise              lägg till t_exact, y_exact och v_exact med 21 siffror\n"
         "  --help                 visa denna hjälp\n"
         "  --version              visa versionen\n"
         "\n"
         "Kolumner: tick, t (s), v (m/s), E (J), h (m), top (bollens överkant i bildpunkter)\n"
         "och state (running, eller paused i det tick då bollen föll ut ur fönstret; körningen\n"
         "slutar där). PX-värden får ligga mellan -1000000 och 1000000.\n"
         "Slutstatus: 0 klart, 1 skrivfel, 2 felaktiga argument.\n"});
    return text;
}

enum class Format { Table, Csv };

struct Options {
    int body = DefaultBody;
    std::int64_t bouncePercent = model::Start.bouncePercent;
    std::int64_t mass = model::Start.massKg;
    std::int64_t ppm = model::Start.scalePpm;
    std::int64_t ticks = 1000;
    std::int64_t left = Layout::BallLeft;
    std::optional<std::int64_t> dropTop;
    std::int64_t clientHeight = Layout::ClientHeight;
    std::int64_t outerHeight = Layout::OuterHeight;
    std::optional<std::string> separator;
    std::int64_t every = 1;
    Format format = Format::Table;
    bool precise = false;
};

struct UsageError {
    std::string message;
};

// A value quoted in an error message, with control characters made harmless for the
// terminal.
std::string quoted(std::string_view value) {
    std::string out = "\"";
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        out += (byte < 0x20 || byte == 0x7f) ? '?' : c;
    }
    out += '"';
    return out;
}

[[noreturn]] void badValue(std::string_view option, std::string_view value,
                           std::string_view accepts) {
    std::string message(ProgramName);
    message += ": ogiltigt värde ";
    message += quoted(value);
    message += " för ";
    message += option;
    message += "; den tar ";
    message += accepts;
    message += '.';
    throw UsageError{message};
}

std::string rangeText(std::int64_t low, std::int64_t high) {
    return "ett heltal från " + std::to_string(low) + " till " + std::to_string(high);
}

// A whole number in decimal digits with an optional minus sign, nothing else, in range.
std::int64_t parseInteger(std::string_view option, std::string_view value, std::int64_t low,
                          std::int64_t high) {
    std::int64_t result = 0;
    const char* first = value.data();
    const char* last = value.data() + value.size();
    const auto [end, error] = std::from_chars(first, last, result);
    if (value.empty() || error != std::errc{} || end != last || result < low || result > high) {
        badValue(option, value, rangeText(low, high));
    }
    return result;
}

// Number of UTF-8 characters in text, or -1 when it is not well-formed UTF-8.
int utf8Length(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2;
            code = lead & 0x1fU;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            code = lead & 0x0fU;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            code = lead & 0x07U;
        } else {
            return -1;
        }
        if (i + length > text.size()) {
            return -1;
        }
        for (std::size_t j = 1; j < length; ++j) {
            const auto next = static_cast<unsigned char>(text[i + j]);
            if ((next & 0xc0) != 0x80) {
                return -1;
            }
            code = (code << 6) | (next & 0x3fU);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        const std::uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return -1;
        }
        i += length;
    }
    return count;
}

// Whether a decimal separator leaves every printed number readable as one number, and the
// table and the CSV in their columns: not a digit or a letter (27.2 would read as 2752 with
// "5", and "e" as an exponent), not a blank or a line break (which split the columns or the
// rows), not a sign (which starts a number) and not a quotation mark (which a spreadsheet
// takes as the start of a text). Any other ASCII punctuation is taken, and of the rest the
// Arabic decimal separator and the middle dot, written as decimal signs; other characters
// cannot be told apart from digits, blanks and signs of other scripts without their tables.
bool soundSeparator(std::string_view separator) {
    if (separator == "\u066b" || separator == "\u00b7") {
        return true;
    }
    if (separator.size() != 1) {
        return false;
    }
    const char c = separator.front();
    const bool punctuation = c > ' ' && c < 0x7f && !(c >= '0' && c <= '9') &&
                             !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z');
    return punctuation && c != '-' && c != '+' && c != '"' && c != '\'';
}

int parseBody(std::string_view value) {
    for (std::size_t i = 0; i < BodyCount; ++i) {
        if (value == Bodies[i].Name || value == std::to_string(i)) {
            return static_cast<int>(i);
        }
    }
    std::string accepts = "ett namn ur listan (";
    for (std::size_t i = 0; i < BodyCount; ++i) {
        accepts += i == 0 ? "" : ", ";
        accepts += Bodies[i].Name;
    }
    accepts += ") eller ett index från 0 till " + std::to_string(BodyCount - 1);
    badValue("--body", value, accepts);
}

constexpr std::int64_t PixelLimit = 1000000;

// Reads the command line. Returns nothing when --help or --version has been answered.
std::optional<Options> parseArguments(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.size() < 3 || arg.substr(0, 2) != "--") {
            throw UsageError{std::string(ProgramName) + ": oväntat argument " + quoted(arg) +
                             "; alla värden ges med flaggor, se " + std::string(ProgramName) +
                             " --help."};
        }
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (const auto equals = arg.find('='); equals != std::string_view::npos) {
            name = arg.substr(0, equals);
            inlineValue = arg.substr(equals + 1);
        }

        const auto flag = [&](auto action) {
            if (inlineValue) {
                throw UsageError{std::string(ProgramName) + ": " + std::string(name) +
                                 " tar inget värde."};
            }
            action();
        };
        // The value of an option: after '=' or the next argument.
        const auto valueFor = [&](std::string_view accepts) -> std::string_view {
            if (inlineValue) {
                return *inlineValue;
            }
            if (i + 1 >= argc) {
                throw UsageError{std::string(ProgramName) + ": " + std::string(name) +
                                 " saknar värde; den tar " + std::string(accepts) + "."};
            }
            return argv[++i];
        };
        const auto integer = [&](std::int64_t low, std::int64_t high) {
            return parseInteger(name, valueFor(rangeText(low, high)), low, high);
        };

        if (name == "--help") {
            flag([] { std::fputs(usageText().c_str(), stdout); });
            return std::nullopt;
        } else if (name == "--version") {
            flag([] { std::puts("tyngdlek-sim " TYNGDLEK_VERSION); });
            return std::nullopt;
        } else if (name == "--body") {
            options.body = parseBody(valueFor("ett namn ur listan eller ett index från 0 till " +
                                              std::to_string(BodyCount - 1)));
        } else if (name == "--bounce") {
            options.bouncePercent = integer(0, model::MaxBouncePercent);
        } else if (name == "--mass") {
            options.mass = integer(1, model::MaxMassKg);
        } else if (name == "--ppm") {
            options.ppm = integer(model::MinScalePpm, model::MaxScalePpm);
        } else if (name == "--ticks") {
            options.ticks = integer(0, 100000000);
        } else if (name == "--left") {
            options.left = integer(-PixelLimit, PixelLimit);
        } else if (name == "--drop-top") {
            options.dropTop = integer(-PixelLimit, PixelLimit);
        } else if (name == "--client-height") {
            options.clientHeight = integer(0, PixelLimit);
        } else if (name == "--outer-height") {
            options.outerHeight = integer(0, PixelLimit);
        } else if (name == "--every") {
            options.every = integer(1, 100000000);
        } else if (name == "--separator") {
            constexpr std::string_view accepts = "exakt ett tecken (till exempel , eller .)";
            const std::string_view value = valueFor(accepts);
            if (utf8Length(value) != 1) {
                badValue(name, value, accepts);
            }
            if (!soundSeparator(value)) {
                badValue(name, value,
                         "ett decimaltecken: ett skiljetecken som , eller . (inte en siffra, en "
                         "bokstav, ett blanktecken, ett plus- eller minustecken eller ett "
                         "citattecken)");
            }
            options.separator = std::string(value);
        } else if (name == "--format") {
            constexpr std::string_view accepts = "table eller csv";
            const std::string_view value = valueFor(accepts);
            if (value == "table") {
                options.format = Format::Table;
            } else if (value == "csv") {
                options.format = Format::Csv;
            } else {
                badValue(name, value, accepts);
            }
        } else if (name == "--precise") {
            flag([&] { options.precise = true; });
        } else {
            throw UsageError{std::string(ProgramName) + ": okänd flagga " + quoted(name) + "; se " +
                             std::string(ProgramName) + " --help."};
        }
    }
    return options;
}

// The decimal separator of the user's settings (LC_ALL, LC_NUMERIC, LANG), "." when there
// is none. The C library's numeric locale is put back to "C" afterwards, so that the exact
// columns are always written with a point.
std::string userSeparator() {
    std::string separator = ".";
    if (std::setlocale(LC_ALL, "") != nullptr || std::setlocale(LC_NUMERIC, "") != nullptr) {
        const char* point = std::localeconv()->decimal_point;
        if (point != nullptr && *point != '\0') {
            separator = point;
        }
    }
    std::setlocale(LC_ALL, "C");
    return separator;
}

// The program's model as the window runs it, without the recording: the readouts are kept as
// values and only the printed ticks are turned into texts; formatting all four on every tick
// would cost more than the step itself when one tick in a million is printed.
class ToolRun {
public:
    explicit ToolRun(std::string_view separator) : program_(state_, /*record=*/false) {
        program_.setDecimalSeparator(separator);
    }

    model::ProgramModel& program() { return program_; }
    const model::ProgramModel& program() const { return program_; }
    std::string_view DecimalSeparator() const { return program_.decimalSeparator(); }

    // The last tick as the program's recording keeps it, for the shared CSV columns; the
    // exact ones are the state's after the step.
    lesson::TickRecord record(std::int64_t tick, bool paused) const {
        const ReadoutValues& values = program_.readouts();
        lesson::TickRecord record;
        record.tick = tick;
        record.t = values.Time;
        record.y = state_.y;
        record.v = values.Velocity;
        record.E = values.Energy;
        record.h = values.Height;
        record.top = program_.lastStep().top;
        record.fellOff = paused; // the program pauses only when the ball falls off
        return record;
    }
    // The panel's four texts of the last tick, in the panel's order.
    void readoutTexts(std::span<std::string, 4> texts) const {
        const std::array<std::string, 4> shown = program_.readoutTexts();
        std::copy(shown.begin(), shown.end(), texts.begin());
    }

private:
    TSimState state_;
    model::ProgramModel program_;
};

void reportWriteFailure() {
    std::fprintf(stderr, "%s: kunde inte skriva till standard ut\n", ProgramName.data());
}

// Buffered standard output that stays failed after its first failed write, so that the run
// can stop there instead of computing rows nobody receives.
class Output {
public:
    Output() { buffer_.reserve(Capacity + 512); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // False once a write has failed.
    bool write(std::string_view text) {
        buffer_.append(text);
        return buffer_.size() < Capacity || flush();
    }
    // Hands the buffer to the system (stdio's own buffer too). False once a write has failed.
    bool flush() {
        if (!failed_ && !buffer_.empty()) {
            failed_ = std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size() ||
                      std::fflush(stdout) != 0;
        }
        buffer_.clear();
        return !failed_;
    }

private:
    static constexpr std::size_t Capacity = 1 << 16;
    std::string buffer_;
    bool failed_ = false;
};

// Writes the rows in the chosen format; one object per run, no allocation per row once the
// first rows have sized the scratch strings. CSV's first seven columns come from the writer
// the program's "Spara mätvärden…" uses, so the two agree byte for byte.
class RowWriter {
public:
    RowWriter(Output& out, Format format, bool precise)
        : out_(out), format_(format), precise_(precise), csv_(lesson::TableFormat::Csv) {
        for (std::string& field : fields_) {
            field.reserve(64);
        }
        line_.reserve(256);
    }

    bool header() {
        if (format_ == Format::Csv) {
            csv_.clear();
            lesson::AppendMeasurementHeader(csv_, 0, fieldCount());
            return out_.write(csv_.finish());
        }
        for (std::size_t i = 0; i < fieldCount(); ++i) {
            fields_[i].assign(lesson::MeasurementColumns[i].name);
        }
        return emit();
    }

    bool row(std::int64_t tick, const ToolRun& host, const TSimState& state, bool paused) {
        if (format_ == Format::Csv) {
            csv_.clear();
            // The readouts with the chosen separator, the exact values always with a point.
            lesson::AppendMeasurementFields(csv_, {host.record(tick, paused), settings_, {}},
                                            host.DecimalSeparator(), ".", 0, fieldCount());
            return out_.write(csv_.finish());
        }
        setInteger(fields_[0], tick);
        host.readoutTexts(std::span<std::string, 4>(&fields_[1], 4));
        setInteger(fields_[5], host.program().lastStep().top);
        fields_[6].assign(paused ? "paused" : "running");
        if (precise_) {
            lesson::FormatExact(state.t, ".", fields_[7]);
            lesson::FormatExact(state.y, ".", fields_[8]);
            lesson::FormatExact(state.v, ".", fields_[9]);
        }
        return emit();
    }

private:
    // Right-aligned widths of the table; a longer value widens its own row only.
    static constexpr std::size_t Widths[] = {9, 10, 10, 14, 10, 8, 7, 28, 28, 28};

    std::size_t fieldCount() const {
        return lesson::ToolColumnCount + (precise_ ? lesson::ToolPreciseColumnCount : 0);
    }

    static void setInteger(std::string& field, std::int64_t value) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        field.assign(digits, result.ptr);
    }

    // A row of the table, right-aligned in its columns.
    bool emit() {
        line_.clear();
        const std::size_t count = fieldCount();
        for (std::size_t i = 0; i < count; ++i) {
            const std::string& field = fields_[i];
            if (i > 0) {
                line_.append(2, ' ');
            }
            const std::size_t width = columns(field);
            if (i == 6) { // state, left-aligned
                line_ += field;
                if (precise_ && width < Widths[i]) {
                    line_.append(Widths[i] - width, ' ');
                }
            } else {
                if (width < Widths[i]) {
                    line_.append(Widths[i] - width, ' ');
                }
                line_ += field;
            }
        }
        line_ += '\n';
        return out_.write(line_);
    }

    Output& out_;
    Format format_;
    bool precise_;
    std::string fields_[10];
    std::string line_;
    lesson::LineBuilder csv_;
    lesson::Settings settings_; // none of the tool's columns reads them
};

int run(const Options& options) {
    // The same set-up as the window's: its start, the settings as the user would type them,
    // and a drop as after a drag.
    ToolRun host(options.separator ? *options.separator : userSeparator());
    model::ProgramModel& program = host.program();
    model::SceneMetrics metrics;
    metrics.clientHeight = static_cast<std::int32_t>(options.clientHeight);
    metrics.outerHeight = static_cast<std::int32_t>(options.outerHeight);
    program.setScene(metrics);
    program.applyStartSettings();
    program.setBallLeft(static_cast<std::int32_t>(options.left));
    program.chooseBody(options.body);
    program.setBouncePercent(options.bouncePercent);
    program.setMass(options.mass);
    program.setScale(options.ppm);
    program.start();
    if (options.dropTop) {
        // Grabbed at its top-left corner and let go with its top at the row asked for (or at
        // the lowest a drag reaches).
        program.grabBall(0, 0);
        program.dragBall(0, static_cast<std::int32_t>(*options.dropTop - program.ballTop()));
        program.releaseBall();
    }
    const TSimState& state = program.state();

    Output out;
    RowWriter writer(out, options.format, options.precise);
    // The header goes out at once: an output that cannot be written to is found before any
    // computing.
    if (!writer.header() || !out.flush()) {
        reportWriteFailure();
        return 1;
    }
    // Rows are handed on when the buffer is full, and at least every FlushTicks ticks, so
    // that a long run with few rows shows them as they come and notices a reader that has
    // gone within a fraction of a second.
    constexpr std::int64_t FlushTicks = std::int64_t{1} << 20;
    std::int64_t flushedAt = 0;
    for (std::int64_t tick = 1; tick <= options.ticks; ++tick) {
        program.tick();
        const bool paused = !program.running();
        bool written = true;
        if (tick % options.every == 0 || tick == options.ticks || paused) {
            written = writer.row(tick, host, state, paused);
        }
        if (written && tick - flushedAt >= FlushTicks) {
            written = out.flush();
            flushedAt = tick;
        }
        if (!written) {
            reportWriteFailure();
            return 1;
        }
        if (paused) {
            break;
        }
    }
    if (!out.flush()) {
        reportWriteFailure();
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
#if TYNGDLEK_X87_EXTENDED
    SetX87Precision(X87Precision::Extended);
#endif
    const WindowsConsole console(argc, argv); // same bytes and arguments as on Linux
#ifdef SIGPIPE
    // A reader that goes away (tyngdlek-sim | head) makes writes fail with EPIPE instead of
    // killing the tool: it then says so and ends with the write-error status, as for any
    // other output that cannot be written (a full disk), and as on Windows.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::optional<Options> options;
    try {
        options = parseArguments(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "%s\n", error.message.c_str());
        return 2;
    }
    if (!options) {
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            reportWriteFailure();
            return 1;
        }
        return 0;
    }
    return run(*options);
}

// tyngdlek-sim: runs the simulation core without a window, on the window's scene, and prints
// the panel's readouts tick by tick, for preparing a lesson.
//
// The readouts are the very texts the panel would show (same core, same "#.0" text). The
// program's own texts are Swedish, like the window's.
#include "Simulation.h"
#include "WindowsConsole.h"
#include "X87Precision.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view ProgramName = "tyngdlek-sim";

// The body list of the window, in the order of BodyGravity.
constexpr std::string_view BodyNames[10] = {
    "Merkurius",
    "Venus",
    "Tellus",
    "Tellus/Månen",
    "Mars",
    "Jupiter (hypotetiskt)",
    "Saturnus (hypotetiskt)",
    "Uranus (hypotetiskt)",
    "Neptunus (hypotetiskt)",
    "Pluto",
};

// The window's layout.
constexpr std::int32_t LayoutBallTop = 72;
constexpr std::int32_t LayoutBallHeight = 31;
constexpr std::int32_t LayoutGroundLeft = -176;
constexpr std::int32_t LayoutGroundWidth = 871;
constexpr std::uint32_t TimerIntervalMs = 10;

const char* const UsageText =
    "Användning: tyngdlek-sim [flaggor]\n"
    "\n"
    "Kör Tyngdleks simulering utan fönster och skriver panelens värden, tick för tick\n"
    "(ett tick är 10 ms simulerad tid).\n"
    "\n"
    "Flaggor:\n"
    "  --body NAMN|INDEX      himlakropp: namnet som i listan eller index 0-9 (Tellus)\n"
    "                         0 Merkurius, 1 Venus, 2 Tellus, 3 Tellus/Månen, 4 Mars,\n"
    "                         5 Jupiter (hypotetiskt), 6 Saturnus (hypotetiskt),\n"
    "                         7 Uranus (hypotetiskt), 8 Neptunus (hypotetiskt), 9 Pluto\n"
    "  --bounce PROCENT       studskoefficient, andel rörelseenergi som behålls, 0-100 (81)\n"
    "  --mass KG              bollens massa, 1-1000000000 (10)\n"
    "  --ppm N                skala i bildpunkter per meter, 1-1000000 (20)\n"
    "  --ticks N              antal tick, 0-100000000 (1000)\n"
    "  --left PX              bollens vänsterkant (240); från 695 faller bollen förbi marken\n"
    "  --drop-top PX          släpp bollen från denna överkant, som efter en dragning\n"
    "  --client-height PX     klientytans höjd, 0-1000000 (606)\n"
    "  --outer-height PX      fönstrets hela höjd med ram, 0-1000000 (640)\n"
    "  --separator TECKEN     decimaltecken (från de lokala inställningarna, annars .)\n"
    "  --every N              skriv vart N:te tick, 1-100000000 (1); det sista skrivs alltid\n"
    "  --format table|csv     tabell med kolumner eller CSV enligt RFC 4180 (table)\n"
    "  --precise              lägg till t_exact, y_exact och v_exact med 21 siffror\n"
    "  --help                 visa denna hjälp\n"
    "  --version              visa versionen\n"
    "\n"
    "Kolumner: tick, t (s), v (m/s), E (J), h (m), top (bollens överkant i bildpunkter)\n"
    "och state (running, eller paused i det tick då bollen föll ut ur fönstret; körningen\n"
    "slutar där). PX-värden får ligga mellan -1000000 och 1000000.\n"
    "Slutstatus: 0 klart, 1 skrivfel, 2 felaktiga argument.\n";

enum class Format { Table, Csv };

struct Options {
    int body = 2;
    std::int64_t bouncePercent = 81;
    std::int64_t mass = 10;
    std::int64_t ppm = 20;
    std::int64_t ticks = 1000;
    std::int64_t left = 240;
    std::optional<std::int64_t> dropTop;
    std::int64_t clientHeight = 606;
    std::int64_t outerHeight = 640;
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

int parseBody(std::string_view value) {
    for (int i = 0; i < 10; ++i) {
        if (value == BodyNames[i]) {
            return i;
        }
    }
    if (value.size() == 1 && value[0] >= '0' && value[0] <= '9') {
        return value[0] - '0';
    }
    std::string accepts = "ett namn ur listan (";
    for (int i = 0; i < 10; ++i) {
        accepts += i == 0 ? "" : ", ";
        accepts += BodyNames[i];
    }
    accepts += ") eller ett index från 0 till 9";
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
            flag([] { std::fputs(UsageText, stdout); });
            return std::nullopt;
        } else if (name == "--version") {
            flag([] { std::puts("tyngdlek-sim " TYNGDLEK_VERSION); });
            return std::nullopt;
        } else if (name == "--body") {
            options.body = parseBody(valueFor("ett namn ur listan eller ett index från 0 till 9"));
        } else if (name == "--bounce") {
            options.bouncePercent = integer(0, 100);
        } else if (name == "--mass") {
            options.mass = integer(1, 1000000000);
        } else if (name == "--ppm") {
            options.ppm = integer(1, 1000000);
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

// The window's side of the step: the timer runs until the fall-off pauses it.
class ToolHost final : public StepHost {
public:
    explicit ToolHost(std::string separator) : separator_(std::move(separator)) {}

    void SetBallTop(std::int32_t top) override { top_ = top; }
    void SetReadout(Readout which, const std::string& text) override {
        texts_[static_cast<std::size_t>(which)] = text; // reuses the string's capacity
    }
    bool TimerEnabled() const override { return running_; }
    void TogglePause() override { running_ = !running_; }
    std::string_view DecimalSeparator() const override { return separator_; }

    std::int32_t top() const { return top_; }
    bool running() const { return running_; }
    const std::string& text(Readout which) const { return texts_[static_cast<std::size_t>(which)]; }

private:
    std::string separator_;
    std::string texts_[4];
    std::int32_t top_ = 0;
    bool running_ = true;
};

// Buffered standard output.
class Output {
public:
    Output() { buffer_.reserve(Capacity + 512); }
    ~Output() { flush(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void write(std::string_view text) {
        buffer_.append(text);
        if (buffer_.size() >= Capacity) {
            flush();
        }
    }
    void flush() {
        if (!buffer_.empty() &&
            std::fwrite(buffer_.data(), 1, buffer_.size(), stdout) != buffer_.size()) {
            failed_ = true;
        }
        buffer_.clear();
    }
    bool finish() {
        flush();
        return !failed_ && std::fflush(stdout) == 0 && !std::ferror(stdout);
    }

private:
    static constexpr std::size_t Capacity = 1 << 16;
    std::string buffer_;
    bool failed_ = false;
};

// Display width of a UTF-8 text, counting each character as one column.
std::size_t columns(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xc0) != 0x80 ? 1 : 0;
    }
    return count;
}

// Writes the rows in the chosen format; one object per run, no allocation per row once the
// first rows have sized the scratch strings.
class RowWriter {
public:
    RowWriter(Output& out, Format format, bool precise)
        : out_(out), format_(format), precise_(precise) {
        for (std::string& field : fields_) {
            field.reserve(64);
        }
        line_.reserve(256);
    }

    void header() {
        static constexpr std::string_view names[] = {
            "tick", "t", "v", "E", "h", "top", "state", "t_exact", "y_exact", "v_exact"};
        for (std::size_t i = 0; i < fieldCount(); ++i) {
            fields_[i].assign(names[i]);
        }
        emit();
    }

    void row(std::int64_t tick, const ToolHost& host, const TSimState& state, bool paused) {
        setInteger(fields_[0], tick);
        fields_[1] = host.text(Readout::Time);
        fields_[2] = host.text(Readout::Velocity);
        fields_[3] = host.text(Readout::Energy);
        fields_[4] = host.text(Readout::Height);
        setInteger(fields_[5], host.top());
        fields_[6].assign(paused ? "paused" : "running");
        if (precise_) {
            setExact(fields_[7], state.t);
            setExact(fields_[8], state.y);
            setExact(fields_[9], state.v);
        }
        emit();
    }

private:
    // Right-aligned widths of the table; a longer value widens its own row only.
    static constexpr std::size_t Widths[] = {9, 10, 10, 14, 10, 8, 7, 28, 28, 28};

    std::size_t fieldCount() const { return precise_ ? 10 : 7; }

    static void setInteger(std::string& field, std::int64_t value) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        field.assign(digits, result.ptr);
    }

    // printf's "%.21Lg"; the numeric locale is "C" (see userSeparator), so with a point.
    static void setExact(std::string& field, Extended value) {
        char digits[64];
        const int length = std::snprintf(digits, sizeof digits, "%.21Lg", value);
        field.assign(digits, static_cast<std::size_t>(std::max(length, 0)));
    }

    void emit() {
        line_.clear();
        const std::size_t count = fieldCount();
        for (std::size_t i = 0; i < count; ++i) {
            const std::string& field = fields_[i];
            if (format_ == Format::Csv) {
                if (i > 0) {
                    line_ += ',';
                }
                appendCsvField(field);
            } else {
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
        }
        line_ += format_ == Format::Csv ? "\r\n" : "\n";
        out_.write(line_);
    }

    // RFC 4180: a field with a comma, a quote or a line break is quoted, its quotes doubled.
    void appendCsvField(const std::string& field) {
        if (field.find_first_of(",\"\r\n") == std::string::npos) {
            line_ += field;
            return;
        }
        line_ += '"';
        for (const char c : field) {
            if (c == '"') {
                line_ += '"';
            }
            line_ += c;
        }
        line_ += '"';
    }

    Output& out_;
    Format format_;
    bool precise_;
    std::string fields_[10];
    std::string line_;
};

int run(const Options& options) {
    TSimState state;
    state.y = 0;
    state.t = 0;
    state.a = BodyGravity[static_cast<std::size_t>(options.body)];
    state.v = 0;
    state.m = static_cast<Extended>(options.mass);
    state.k = static_cast<Extended>(options.bouncePercent) * 0.01L; // as the field stores it
    state.dt = DtFromInterval(TimerIntervalMs);
    state.ppm = static_cast<std::int32_t>(options.ppm);

    SceneGeometry scene;
    scene.ClientHeight = static_cast<std::int32_t>(options.clientHeight);
    scene.OuterHeight = static_cast<std::int32_t>(options.outerHeight);
    scene.BallTop = LayoutBallTop;
    scene.BallLeft = static_cast<std::int32_t>(options.left);
    scene.BallHeight = LayoutBallHeight;
    scene.GroundLeft = LayoutGroundLeft;
    scene.GroundWidth = LayoutGroundWidth;

    if (options.dropTop) {
        // Let go after a drag: the drag keeps the ball's top above its lower limit.
        const std::int64_t limit =
            std::int64_t{scene.OuterHeight} - scene.BallHeight - GroundMargin;
        const std::int64_t top = std::min(*options.dropTop, limit);
        scene.BallTop = static_cast<std::int32_t>(top);
        state.y = PTM(state, static_cast<Extended>(top));
        state.v = 0;
        state.t = 0;
    }

    ToolHost host(options.separator ? *options.separator : userSeparator());
    Output out;
    RowWriter writer(out, options.format, options.precise);
    writer.header();
    for (std::int64_t tick = 1; tick <= options.ticks; ++tick) {
        EnsureX87ExtendedPrecision(); // a library may have changed it
        SimStep(state, scene, host);
        scene.BallTop = host.top();
        const bool paused = !host.running();
        if (tick % options.every == 0 || tick == options.ticks || paused) {
            writer.row(tick, host, state, paused);
        }
        if (paused) {
            break;
        }
    }
    if (!out.finish()) {
        std::fprintf(stderr, "%s: kunde inte skriva till standard ut\n", ProgramName.data());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    SetX87Precision(X87Precision::Extended);
    const WindowsConsole console(argc, argv); // same bytes and arguments as on Linux
    std::optional<Options> options;
    try {
        options = parseArguments(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "%s\n", error.message.c_str());
        return 2;
    }
    if (!options) {
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return run(*options);
}

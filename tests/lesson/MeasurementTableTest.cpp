// The CSV and tab-separated writers: quoting, separators, line ends, columns and events.
#include "MeasurementTable.h"
#include "LessonRun.h"

#include <gtest/gtest.h>

#if TYNGDLEK_X87_EXTENDED
#include <clocale>
#include <locale.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <streambuf>
#include <utility>
#include <vector>

using lesson::TableFormat;
using lessontest::LessonRun;

namespace {

// Splits at each CR LF and leaves the terminator out. Text that ends in CR LF gives no extra empty
// entry, since the loop stops at the end of the text: "a\r\nb\r\n" gives two lines. A rest without
// CR LF fails the test and is not returned, so the callers' line counts cover terminated lines
// only.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "line without CR LF: " << text.substr(at);
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Fields split on the delimiter, with RFC 4180 quotes undone.
std::vector<std::string> fieldsOf(const std::string& line, char delimiter) {
    // There is one field from the start, so n delimiters outside quotes give n + 1 fields and an
    // empty line gives a single empty one.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Two quotes in a row inside a quoted field stand for one. The second is skipped, or
            // it would be taken for the closing quote: in "say ""hi""" the last three quotes are
            // one such pair and then the close.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == delimiter) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

#if TYNGDLEK_X87_EXTENDED
// The C library's "C" numbers on this thread while it lives, for the tests' own printf and
// strtold, whatever locale the run has (tests/LocaleRuns.cmake).
class CNumbersHere {
public:
    // Only the numeric category is replaced; the rest comes from a copy of the global locale. A
    // successful newlocale takes that copy over, so c_ is the only locale to free. uselocale
    // installs it for this thread alone and returns the one to put back.
    CNumbersHere()
        : c_(::newlocale(LC_NUMERIC_MASK, "C", ::duplocale(LC_GLOBAL_LOCALE))),
          old_(::uselocale(c_)) {}
    // The old locale goes back first: a locale must not be freed while the thread still uses it.
    ~CNumbersHere() {
        ::uselocale(old_);
        ::freelocale(c_);
    }
    // A copy would free the same locale a second time.
    CNumbersHere(const CNumbersHere&) = delete;
    CNumbersHere& operator=(const CNumbersHere&) = delete;

private:
    // Must stay declared before old_: members are initialised in this order, and the initialiser
    // of old_ already uses c_.
    locale_t c_;
    locale_t old_;
};
#endif

// A decimal text read into the simulation's type, rounded once ("C" locale).
Extended ReadExtended(const std::string& text) {
#if TYNGDLEK_X87_EXTENDED
    const CNumbersHere c;
    return std::strtold(text.c_str(), nullptr);
#else
    SoftExtended value;
    // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and cannot
    // stand in a function that returns one.
    EXPECT_TRUE(SoftExtended::Parse(text, value)) << text;
    return value;
#endif
}

// A field as it is given and the bytes expected for it between the two delimiters.
struct QuoteCase {
    TableFormat format;
    std::string field;
    std::string written;
};

// Each case stands between two plain fields, so the delimiters on both sides and the line end are
// compared along with the quoting. What needs quotes depends on the format: 27,2 is quoted in CSV
// but not in the tab format, and a tab the other way round. A lone quote becomes four: the opening
// one, the doubled one and the closing one.
TEST(LineBuilder, QuotesOnlyWhatTheFormatNeeds) {
    const QuoteCase cases[] = {
        {TableFormat::Csv, "plain", "plain"},
        {TableFormat::Csv, "", ""},
        {TableFormat::Csv, "27,2", "\"27,2\""},
        {TableFormat::Csv, "say \"hi\"", "\"say \"\"hi\"\"\""},
        {TableFormat::Csv, "two\nlines", "\"two\nlines\""},
        {TableFormat::Csv, "cr\r", "\"cr\r\""},
        {TableFormat::Csv, "tab\there", "tab\there"},
        {TableFormat::Tab, "27,2", "27,2"},
        {TableFormat::Tab, "tab\there", "\"tab\there\""},
        {TableFormat::Tab, "\"", "\"\"\"\""},
        {TableFormat::Tab, "Tellus/Månen", "Tellus/Månen"},
    };
    for (const QuoteCase& c : cases) {
        SCOPED_TRACE(c.field);
        lesson::LineBuilder line(c.format);
        line.field("a");
        line.field(c.field);
        line.field("b");
        const char d = c.format == TableFormat::Csv ? ',' : '\t';
        std::string expected = "a";
        expected += d;
        expected += c.written;
        expected += d;
        expected += "b\r\n";
        EXPECT_EQ(line.finish(), expected);
    }
}

// One builder writes two lines. After clear() the next field must come without the old text and
// without a leading delimiter.
TEST(LineBuilder, StartsEachLineAfresh) {
    lesson::LineBuilder line(TableFormat::Csv);
    line.field("x");
    EXPECT_EQ(line.finish(), "x\r\n");
    line.clear();
    line.field("y");
    line.field("z");
    EXPECT_EQ(line.finish(), "y,z\r\n");
}

// The separator is a string because it can take more than one byte.
struct FixedCase {
    Extended x;
    int decimals;
    const char* separator;
    const char* text;
};

// Besides ordinary rounding, the cases pin down the edges: 27.25 is padded to three decimals,
// -0.0001 rounds to zero and loses its minus sign, no decimals means no separator either, and NaN
// gives an empty text.
TEST(FormatFixed, RoundsWithTheGivenSeparator) {
    const FixedCase cases[] = {
        {27.25_ext, 3, ",", "27,250"},
        {17.878725_ext, 3, ",", "17,879"},
        {12.3456_ext, 2, "\xd9\xab",
         "12\xd9\xab"
         "35"}, // Arabic decimal separator, two bytes
        {-0.0001_ext, 3, ".", "0.000"},
        {-2.5_ext, 1, ".", "-2.5"},
        {98.76_ext, 0, ",", "99"},
        {std::numeric_limits<Extended>::quiet_NaN(), 1, ".", ""},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(lesson::FormatFixed(c.x, c.decimals, c.separator), c.text);
    }
}

// The exact columns' text is printf's "%.21Lg" in the "C" locale, whatever the program's
// locale: compared with printf itself on random values of every size the measurements can
// take and beyond, both signs, and on the edges where the digits carry into another power of
// ten or the notation changes.
#if TYNGDLEK_X87_EXTENDED
TEST(FormatExact, WritesWhatPrintfWrites) {
    // With 21 digits, %g turns to exponent form below 1e-4 and from 1e21 on. 18446744073709551615
    // is 2^64 - 1, the largest whole number that fills the 64-bit significand, and the value after
    // it needs the next exponent.
    std::vector<long double> values = {
        0.0L,
        -0.0L,
        1.0L,
        0.01L,
        9.78L,
        1e-4L,
        1e-5L,
        9.9999999999999999999e-5L,
        99999999999999999999.5e-20L,
        1e19L,
        18446744073709551615.0L,
        18446744073709551616.0L,
        1e-18L,
        1e-19L,
        1e300L,
        std::numeric_limits<long double>::denorm_min(),
        std::numeric_limits<long double>::min(),
        std::numeric_limits<long double>::max(),
        std::numeric_limits<long double>::infinity(),
        -std::numeric_limits<long double>::infinity(),
        std::numeric_limits<long double>::quiet_NaN(),
    };
    // Each power of ten is taken with its nearest neighbour on either side. The range includes
    // both places where the notation changes, 1e-4 and 1e21.
    for (int k = -22; k <= 22; ++k) {
        const long double power = std::pow(10.0L, static_cast<long double>(k));
        for (const long double x :
             {power, std::nextafter(power, 0.0L), std::nextafter(power, 1e30L), -power}) {
            values.push_back(x);
        }
    }
    // The fixed seed gives the same values in every run, so a difference can be found again.
    std::mt19937_64 random(7);
    for (int i = 0; i < 300000; ++i) {
        // The 80-bit format stores its leading one explicitly, so the top bit must be set for a
        // normal number.
        const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        // Exponents from about 10^-24 to 10^24.
        const auto exponent = static_cast<std::uint16_t>(16383 - 80 + random() % 160);
        const auto sign = static_cast<std::uint16_t>((random() & 1) << 15);
        long double x = 0;
        // The value is put together as it lies in memory: eight bytes of significand, then two
        // bytes with the sign in the top bit and the exponent, biased by 16383, below it.
        std::memcpy(&x, &significand, 8);
        const std::uint16_t signExponent = sign | exponent;
        std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &signExponent, 2);
        values.push_back(x);
        // A value with few digits, whose 21-digit text ends in zeros or carries.
        values.push_back(std::ldexp(static_cast<long double>(random() % 1000000), -(i % 70)));
    }
    char expected[64];
    std::string got;
    int differences = 0;
    for (const long double x : values) {
        {
            // The inner block ends this object's life before FormatExact is called. FormatExact
            // therefore runs under the locale of the run, which is what the test is about; a wider
            // scope would hide any dependence on it.
            const CNumbersHere c; // what printf writes in "C"
            std::snprintf(expected, sizeof expected, "%.21Lg", x);
        }
        lesson::FormatExact(x, ".", got);
        // Every difference is counted, but only the first ten are printed.
        if (got != expected && ++differences <= 10) {
            ADD_FAILURE() << "printf " << expected << ", written " << got;
        }
    }
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(lesson::FormatExact(2.5L, ","), "2,5");
    EXPECT_EQ(lesson::FormatExact(-std::ldexp(1.0L, -23), ","), "-1,1920928955078125e-07");
}
#endif

// The seven shared columns are the panel's texts; the exact values follow, then what the
// tick ran with and what happened.
TEST(Measurements, CsvColumnsAndEvents) {
    // The drag and the mass change come after tick 3, so they belong to the line of tick 4, joined
    // by semicolons in the order they happened. The state is changed before massChanged is called,
    // since the recording is handed the state itself.
    LessonRun run;
    run.steps(3);
    run.drag(200);
    run.state.m = 25;
    run.recording.massChanged(run.state, run.scene);
    run.steps(2);

    const std::string csv = lesson::MeasurementsText(run.recording, {TableFormat::Csv, ","});
    const std::vector<std::string> lines = linesOf(csv);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "tick,t,v,E,h,top,state,t_exact,y_exact,v_exact,h_exact,a,Ek_exact,"
                        "Ep_exact,Etot_exact,body,k,m,ppm,event");
    // The release with the top at 200 px lies at (606 - 30 - 31 - 200) / 20 = 17.25 m, which the
    // event writes as 17.3. One tick later the ball has fallen a little, and the h column reads
    // 17.2.
    const std::vector<std::string> expected[] = {
        {"1", ".0", ".1", ".0", "27.2", "0", "running", "Tellus", "0.81", "10", "20",
         "mätvärdena börjar vid tick 1; start"},
        {"2", ".0", ".2", ".2", "27.2", "0", "running", "Tellus", "0.81", "10", "20", ""},
        {"3", ".0", ".3", ".4", "27.2", "0", "running", "Tellus", "0.81", "10", "20", ""},
        {"4", ".0", ".1", ".1", "17.2", "200", "running", "Tellus", "0.81", "25", "20",
         "dragning; släppt vid h = 17.3 m; massa: 25 kg"},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(lines[i + 1]);
        // CSV always writes a point, whatever separator is asked for.
        std::vector<std::string> fields = fieldsOf(lines[i + 1], ',');
        ASSERT_EQ(fields.size(), lesson::MeasurementColumns.size());
        // Removes indices 7 to 14, t_exact to Etot_exact, which leaves 12 of the 20 fields to
        // compare.
        fields.erase(fields.begin() + 7, fields.begin() + 15); // the exact ones, tested below
        EXPECT_EQ(fields, expected[i]);
    }
}

// The exact columns, in both formats, read back to the very values of the simulation's type:
// 21 significant digits tell every 80-bit value from its neighbours. Potential energy is
// m·a·h and the total Ek + Ep, as the diagram has them.
TEST(Measurements, ExactColumnsReadBackToTheSimulationsValues) {
    LessonRun run(lesson::HourOfTicks, 695); // bounces, then off the ground's end
    run.steps(200);
    run.chooseBody(3, lessontest::MoonName);
    // The loop ends only through a fall-off, so it depends on the start position of 695 above.
    while (run.host.running()) {
        run.step();
    }
    ASSERT_TRUE(run.recording.tick(run.recording.size() - 1).fellOff);
    for (const auto& [format, separator] :
         {std::pair{TableFormat::Csv, "."}, std::pair{TableFormat::Tab, ","}}) {
        SCOPED_TRACE(separator);
        const std::vector<std::string> lines =
            linesOf(lesson::MeasurementsText(run.recording, {format, separator}));
        ASSERT_EQ(lines.size(), run.recording.size() + 1);
        const char delimiter = format == TableFormat::Csv ? ',' : '\t';
        for (std::size_t i = 0; i < run.recording.size(); ++i) {
            const std::vector<std::string> fields = fieldsOf(lines[i + 1], delimiter);
            const lesson::TickRecord tick = run.recording.tick(i);
            const lesson::Settings& settings = run.recording.settingsAt(i);
            // The comparison below is exact and each product is rounded, so another order of the
            // factors could differ in the last digit.
            const Extended potential = settings.m * settings.a * tick.h;
            // The exact velocity is the one the step left in the state, vAfterStep(), and not the
            // shown tick.v, which can differ in a fall-off tick.
            const std::pair<lesson::Column, Extended> exact[] = {
                {lesson::Column::TimeExact, tick.t},
                {lesson::Column::TopEdgeExact, tick.y},
                {lesson::Column::VelocityExact, tick.vAfterStep()},
                {lesson::Column::HeightExact, tick.h},
                {lesson::Column::Acceleration, settings.a},
                {lesson::Column::KineticEnergyExact, tick.E},
                {lesson::Column::PotentialEnergy, potential},
                {lesson::Column::TotalEnergy, tick.E + potential},
            };
            for (const auto& [column, value] : exact) {
                std::string text = fields.at(lesson::ColumnIndex(column));
                // The other format's separator must not appear. Quotes are already undone here, so
                // a decimal comma in a CSV field would show up.
                EXPECT_EQ(text.find(format == TableFormat::Csv ? ',' : '.'), std::string::npos);
                std::replace(text.begin(), text.end(), ',', '.');
                ASSERT_EQ(ReadExtended(text), value)
                    << "tick " << tick.tick << ", "
                    << lesson::MeasurementColumns[lesson::ColumnIndex(column)].name << " " << text;
            }
        }
    }
}

// The settings columns as a pupil would type them: no exponents, no trailing zeros.
TEST(Measurements, SettingsColumnsAreWrittenPlainly) {
    struct Case {
        int percent;
        Extended mass;
        const char* k;
        const char* m;
        const char* massEvent;
    };
    // The factor is the percentage times 0.01, so 7 becomes 0,07 while 0 and 100 become plain 0
    // and 1.
    const Case cases[] = {
        {81, 10, "0,81", "10", "massa: 10 kg"},
        {0, 1, "0", "1", "massa: 1 kg"},
        {100, 1000000000, "1", "1000000000", "massa: 1000000000 kg"},
        {7, 123456, "0,07", "123456", "massa: 123456 kg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m);
        LessonRun run;
        run.state.k = c.percent * 0.01_ext;
        run.recording.bounceFactorChanged(run.state, run.scene);
        run.state.m = c.mass;
        run.recording.massChanged(run.state, run.scene);
        // Both changes come before the first tick, so its single line carries the new settings and
        // both events. The events are searched for because the field holds other notes too.
        run.step();
        const std::vector<std::string> lines =
            linesOf(lesson::MeasurementsText(run.recording, {TableFormat::Tab, ","}));
        ASSERT_EQ(lines.size(), 2u);
        const std::vector<std::string> fields = fieldsOf(lines[1], '\t');
        ASSERT_EQ(fields.size(), lesson::MeasurementColumns.size());
        const std::string& event = fields[lesson::ColumnIndex(lesson::Column::Event)];
        EXPECT_EQ(fields[lesson::ColumnIndex(lesson::Column::BounceFactor)], c.k);
        EXPECT_EQ(fields[lesson::ColumnIndex(lesson::Column::Mass)], c.m);
        EXPECT_NE(event.find(c.massEvent), std::string::npos) << event;
        EXPECT_NE(event.find("studsfaktor: " + std::to_string(c.percent) + " %"), std::string::npos)
            << event;
    }
}

// The spreadsheet text: tabs, the user's separator, nothing quoted that needs no quotes.
TEST(Measurements, TabTextUsesTheUsersSeparator) {
    LessonRun run;
    run.steps(400);
    const std::string text = lesson::MeasurementsText(run.recording, {TableFormat::Tab, ","});
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_EQ(lines.size(), 401u);
    EXPECT_EQ(lines[0], "tick\tt\tv\tE\th\ttop\tstate\tt_exact\ty_exact\tv_exact\th_exact\ta\t"
                        "Ek_exact\tEp_exact\tEtot_exact\tbody\tk\tm\tppm\tevent");
    EXPECT_EQ(text.find('"'), std::string::npos);
    EXPECT_EQ(text.find('.'), std::string::npos);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = fieldsOf(lines[i], '\t');
        ASSERT_EQ(fields.size(), lesson::MeasurementColumns.size()) << lines[i];
        const lesson::TickRecord r = run.recording.tick(i - 1);
        EXPECT_EQ(fields[2], FormatReadout(r.v, ","));
        EXPECT_EQ(fields[lesson::ColumnIndex(lesson::Column::BounceFactor)], "0,81");
        // A bounce note must stand in exactly the lines whose tick rebounded. "studs" would also
        // match "studsfaktor", so this holds only because the run never changes the bounce factor.
        EXPECT_EQ(fields[lesson::ColumnIndex(lesson::Column::Event)].find("studs") !=
                      std::string::npos,
                  r.rebound)
            << lines[i];
    }
}

// A full ring says where it begins; a fall-off is marked in its own tick.
TEST(Measurements, SaysWhereTheKeptTicksBegin) {
    LessonRun run(100, 695);
    while (run.host.running()) {
        run.step();
    }
    // nextTick() is one past the last recorded tick. With 100 ticks kept, the oldest is last - 99.
    const std::int64_t last = run.recording.nextTick() - 1;
    const std::vector<std::string> lines =
        linesOf(lesson::MeasurementsText(run.recording, {TableFormat::Csv, "."}));
    ASSERT_EQ(lines.size(), 101u);
    const std::vector<std::string> first = fieldsOf(lines[1], ',');
    EXPECT_EQ(first[0], std::to_string(last - 99));
    const std::size_t event = lesson::ColumnIndex(lesson::Column::Event);
    // The whole field is compared: the start event has left the ring with its tick, so this note
    // stands alone.
    EXPECT_EQ(first[event], "mätvärdena börjar vid tick " + std::to_string(last - 99));
    const std::vector<std::string> fall = fieldsOf(lines[100], ',');
    EXPECT_EQ(fall[6], "paused");
    EXPECT_EQ(fall[event], "föll ut");
}

// A stream that takes the given number of bytes and then fails, like a full disk.
class FullDisk : public std::streambuf {
public:
    explicit FullDisk(std::size_t room) : room_(room) {}

protected:
    // A block that does not fit is refused whole, and the room drops to zero so that later,
    // smaller blocks fail as well. The stream reports the short count as an error.
    std::streamsize xsputn(const char*, std::streamsize count) override {
        if (static_cast<std::size_t>(count) > room_) {
            room_ = 0;
            return 0;
        }
        room_ -= static_cast<std::size_t>(count);
        return count;
    }
    // No buffer is set, so characters put one at a time end up here and fail however much room is
    // left. Only block writes can succeed.
    int_type overflow(int_type) override { return traits_type::eof(); }

private:
    std::size_t room_;
};

// Room for nothing, for less than the header line and for everything. Each call gets a new disk
// and stream, because a failed one stays failed.
TEST(Measurements, StreamFailureIsReported) {
    LessonRun run;
    run.steps(50);
    for (const std::size_t room : {std::size_t{0}, std::size_t{20}, std::size_t{1000000}}) {
        SCOPED_TRACE(room);
        FullDisk disk(room);
        std::ostream out(&disk);
        const bool fits = room == 1000000;
        EXPECT_EQ(lesson::WriteMeasurements(run.recording, out, {}), fits);
        FullDisk logDisk(room);
        std::ostream logOut(&logDisk);
        EXPECT_EQ(lesson::WriteBounceLog(run.recording, logOut, {}), fits);
    }
    // The stream writer and the text function must give the same bytes.
    std::ostringstream whole;
    ASSERT_TRUE(lesson::WriteMeasurements(run.recording, whole, {TableFormat::Tab, ","}));
    EXPECT_EQ(whole.str(), lesson::MeasurementsText(run.recording, {TableFormat::Tab, ","}));
}

} // namespace

// The workbook and the tab-separated text opened in LibreOffice Calc: every number of the
// recording comes in as a number (not as text) with its value, every heading and text as
// written, and the bounce log has a sheet of its own.
#include "Workbook.h"
#include "FlatSpreadsheet.h"
#include "LessonRun.h"
#include "MeasurementColumns.h"
#include "MeasurementTable.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using lesson::Column;
using lesson::ColumnWriting;
using lessontest::LessonRun;
using sheettest::Cell;
using sheettest::Sheet;

namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed afterwards.
class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "tyngdlek-workbook-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (fs::path(path_) / name).string(); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A lesson with bounces, a drag, a change of body and a change of mass: events in the event
// column, a bounce log, several settings.
void runLesson(LessonRun& run) {
    run.steps(300);
    run.chooseBody(3, lessontest::MoonName);
    run.state.m = 25;
    run.recording.massChanged(run.state, run.scene);
    run.steps(200);
    run.chooseBody(model::Start.body, lessontest::TellusName);
    run.drag(250);
    run.steps(1500);
}

double numberOf(const std::string& text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc{}) << text;
    return value;
}

// What a numeric column holds for a tick: the readout as shown, or the value in full.
double expectedNumber(const lesson::ColumnInfo& column, const lesson::MeasurementRow& row) {
    const Extended value = lesson::ColumnValue(column.column, row.tick, row.settings);
    if (column.writing == ColumnWriting::Readout) {
        return numberOf(FormatReadout(value, "."));
    }
    return static_cast<double>(value);
}

bool isText(Column column) {
    return column == Column::State || column == Column::Body || column == Column::Event;
}

std::string headingOf(std::string_view heading, std::string_view unit) {
    std::string text(heading);
    if (!unit.empty()) {
        text.append(" (").append(unit).append(")");
    }
    return text;
}

// Calc's number against the expected double: Calc writes the shortest text that reads back
// as its double, so the two agree to the last bit or, where Calc rounds, to 15 digits.
void expectNumber(const Cell& cell, double expected, const std::string& where) {
    ASSERT_EQ(cell.type, "float") << where << ": \"" << cell.value << "\" came in as text";
    const double got = numberOf(cell.value);
    EXPECT_NEAR(got, expected, std::abs(expected) * 1e-14) << where;
}

// The measurements' sheet or text as Calc read it, against the recording.
void expectMeasurements(const Sheet& sheet, const lesson::Recording& recording,
                        bool headingsWithUnits) {
    ASSERT_EQ(sheet.size(), recording.size() + 1);
    ASSERT_EQ(sheet[0].size(), lesson::MeasurementColumns.size());
    for (std::size_t c = 0; c < lesson::MeasurementColumns.size(); ++c) {
        const lesson::ColumnInfo& column = lesson::MeasurementColumns[c];
        EXPECT_EQ(sheet[0][c].value, headingsWithUnits ? headingOf(column.heading, column.unit)
                                                       : std::string(column.name));
    }
    std::size_t r = 1;
    std::size_t events = 0;
    lesson::ForEachMeasurementRow(recording, ",", [&](const lesson::MeasurementRow& row) {
        const std::vector<Cell>& cells = sheet[r];
        for (std::size_t c = 0; c < lesson::MeasurementColumns.size(); ++c) {
            const lesson::ColumnInfo& column = lesson::MeasurementColumns[c];
            std::string where = "row ";
            where.append(std::to_string(r)).append(", column ").append(column.name);
            const Cell empty;
            const Cell& cell = c < cells.size() ? cells[c] : empty;
            if (!isText(column.column)) {
                expectNumber(cell, expectedNumber(column, row), where);
                continue;
            }
            const std::string expected = column.column == Column::State
                                             ? (row.tick.fellOff ? "paused" : "running")
                                         : column.column == Column::Body ? row.settings.bodyName
                                                                         : std::string(row.event);
            EXPECT_EQ(cell.value, expected) << where;
            events += column.column == Column::Event && !expected.empty() ? 1 : 0;
        }
        ++r;
        return !::testing::Test::HasFatalFailure();
    });
    EXPECT_GE(events, 4u); // the start, the drag, the body, the mass and the bounces
}

TEST(Workbook, CalcReadsEveryMeasurementAndTheBounceLogAsNumbers) {
    LessonRun run;
    runLesson(run);
    const Folder folder;
    const std::string file = folder.file("lektion.xlsx");
    ASSERT_EQ(workbook::WriteWorkbook(run.recording, file, folder.path(), ","), "");

    const std::string fods = sheettest::ConvertWithCalc(file, folder.path(), "");
    const std::map<std::string, Sheet> sheets = sheettest::ReadFlatSpreadsheet(fods);
    ASSERT_TRUE(sheets.count(workbook::MeasurementSheet));
    ASSERT_TRUE(sheets.count(workbook::BounceLogSheet));
    ASSERT_TRUE(sheets.count(workbook::ChartSheet));
    expectMeasurements(sheets.at(workbook::MeasurementSheet), run.recording, true);

    const Sheet& log = sheets.at(workbook::BounceLogSheet);
    const std::vector<lesson::BounceRow>& rows = run.recording.series().rows;
    ASSERT_GE(rows.size(), 3u); // the series from the drag has bounced
    ASSERT_EQ(log.size(), rows.size() + 1);
    for (std::size_t c = 0; c < lesson::BounceLogColumns.size(); ++c) {
        EXPECT_EQ(log[0][c].value,
                  headingOf(lesson::BounceLogColumns[c].heading, lesson::BounceLogColumns[c].unit));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const lesson::BounceRow& row = rows[i];
        const std::vector<Cell>& cells = log[i + 1];
        std::string where = "bounce ";
        where.append(std::to_string(row.n));
        expectNumber(cells.at(0), row.n, where);
        expectNumber(cells.at(1), static_cast<double>(row.t), where);
        expectNumber(cells.at(3), static_cast<double>(row.hIdeal), where);
        if (row.reachedTop) {
            expectNumber(cells.at(2), static_cast<double>(row.hTop), where);
            expectNumber(cells.at(4), static_cast<double>(row.ratio), where);
        } else {
            EXPECT_TRUE(cells.size() <= 2 || cells[2].type.empty()) << where;
        }
    }
    // The two charts, height and energy, are Calc's own charts.
    std::size_t charts = 0;
    for (std::size_t at = 0; (at = fods.find("<chart:chart ", at)) != std::string::npos; ++at) {
        ++charts;
    }
    EXPECT_EQ(charts, 2u);
}

// The tab-separated text, opened in Calc with its text import set to Swedish as a Swedish
// user's Calc is: the readouts and the exact columns, written with a decimal comma, come in
// as numbers.
TEST(Workbook, SwedishCalcReadsTheSpreadsheetTextsNumbersAsNumbers) {
    LessonRun run;
    runLesson(run);
    const Folder folder;
    const std::string file = folder.file("lektion.txt");
    {
        std::ofstream out(file, std::ios::binary);
        ASSERT_TRUE(lesson::WriteMeasurements(run.recording, out, {lesson::TableFormat::Tab, ","}));
    }
    // Tab, quote, UTF-8, from line 1, standard columns, Swedish (1053).
    const std::string fods = sheettest::ConvertWithCalc(
        file, folder.path(), "Text - txt - csv (StarCalc):9,34,76,1,,1053");
    const std::map<std::string, Sheet> sheets = sheettest::ReadFlatSpreadsheet(fods);
    ASSERT_EQ(sheets.size(), 1u);
    expectMeasurements(sheets.begin()->second, run.recording, false);
}

// What a command prints (for unzip, which reads the zip as a spreadsheet program would).
std::string outputOf(const std::string& command) {
    std::string text;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            text.append(buffer, n);
        }
        EXPECT_EQ(::pclose(pipe), 0) << command;
    }
    return text;
}

// Every entry of a workbook by name, as unzip reads it after checking each CRC.
std::map<std::string, std::string> entriesOf(const std::string& file) {
    EXPECT_EQ(outputOf("unzip -tqq '" + file + "' 2>&1"), "") << file;
    std::map<std::string, std::string> entries;
    const std::string names = outputOf("unzip -Z1 '" + file + "'");
    for (std::size_t at = 0, end; (end = names.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string name = names.substr(at, end - at);
        std::string pattern; // unzip takes a name as a pattern: "[" stands for itself in "[[]"
        for (const char c : name) {
            pattern += c == '[' ? std::string("[[]") : std::string(1, c);
        }
        entries[name] = outputOf("unzip -p '" + file + "' '" + pattern + "'");
    }
    return entries;
}

// The measurement rows the program puts into the library's workbook are the library's own,
// byte for byte, in every entry: written all through the library, the same recording gives
// the same files (but the time of writing in the document's properties). Recordings of no
// row, one (the library writes it all), two (none put in), a lesson with events and a change
// of body, mass and bounce factor, and one long enough to fill several blocks of compressed
// text.
TEST(Workbook, TheRowsPutInAreWhatTheLibraryWrites) {
    struct Case {
        const char* name;
        std::function<void(LessonRun&)> run;
    };
    const Case cases[] = {
        {"no row", [](LessonRun&) {}},
        {"one row", [](LessonRun& run) { run.steps(1); }},
        {"two rows", [](LessonRun& run) { run.steps(2); }},
        {"a lesson", runLesson},
        {"several blocks", [](LessonRun& run) { run.steps(12000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LessonRun run;
        c.run(run);
        const Folder folder;
        const std::string fast = folder.file("snabb.xlsx");
        const std::string library = folder.file("bibliotek.xlsx");
        ASSERT_EQ(workbook::WriteWorkbook(run.recording, fast, folder.path(), ","), "");
        ASSERT_EQ(workbook::WriteWorkbook(run.recording, library, folder.path(), ",",
                                          workbook::RowWriting::ByLibrary),
                  "");
        std::map<std::string, std::string> got = entriesOf(fast);
        std::map<std::string, std::string> expected = entriesOf(library);
        ASSERT_TRUE(got.count("xl/worksheets/sheet1.xml"));
        EXPECT_GE(got["xl/worksheets/sheet1.xml"].size(), 100 * run.recording.size());
        for (auto* entries : {&got, &expected}) {
            std::string& core = (*entries)["docProps/core.xml"];
            const std::size_t at = core.find("<dcterms:created");
            core.erase(at, core.find("</dcterms:modified>", at) - at);
        }
        ASSERT_EQ(got.size(), expected.size());
        for (const auto& [name, text] : expected) {
            EXPECT_TRUE(got[name] == text)
                << name << ": " << got[name].size() << " bytes against " << text.size();
        }
        // Nothing of the library's own workbook is left beside the file.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
                  2);
    }
}

TEST(Workbook, AFolderThatCannotBeWrittenGivesASwedishReason) {
    LessonRun run;
    run.steps(10);
    const Folder folder;
    const std::string missing = folder.file("saknas/lektion.xlsx");
    const std::string failure = workbook::WriteWorkbook(run.recording, missing, folder.path(), ",");
    EXPECT_EQ(failure.rfind("Arbetsboken kunde inte", 0), 0u) << failure;
    EXPECT_FALSE(fs::exists(missing));
}

// A disk that fills while the rows are written: the reason is given in Swedish, and nothing of
// the library's own workbook is left beside the file. The file size limit stands in for the
// full disk (the writes past it fail as on a full disk, with the signal set aside).
TEST(Workbook, ADiskThatFillsDuringTheRowsGivesASwedishReason) {
    LessonRun run;
    run.steps(40000); // about 6 MB of compressed rows
    const Folder folder;
    const std::string file = folder.file("lektion.xlsx");
    struct Limit {
        Limit() {
            ::getrlimit(RLIMIT_FSIZE, &old);
            previous = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit = old;
            limit.rlim_cur = 2 << 20;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ~Limit() {
            ::setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, previous);
        }
        rlimit old{};
        void (*previous)(int) = nullptr;
    };
    std::string failure;
    {
        const Limit limit;
        failure = workbook::WriteWorkbook(run.recording, file, folder.path(), ",");
    }
    EXPECT_EQ(failure.rfind("Arbetsboken kunde inte skrivas", 0), 0u) << failure;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename(), "lektion.xlsx") << "left behind";
    }
}

} // namespace

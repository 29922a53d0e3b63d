// The program's export and tyngdlek-sim's CSV come from one writer: for the same run their
// first seven columns agree byte for byte, header included.
#include "LessonRun.h"
#include "MeasurementTable.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>
#include <vector>

using lessontest::LessonRun;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "line without CR LF";
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The tool's CSV for the given arguments; the separator is a point unless they say otherwise.
std::string toolOutput(const std::string& args, const std::string& separator = "--separator . ") {
    const std::string command =
        std::string("LC_ALL=C '") + TYNGDLEK_SIM_PATH + "' --format csv " + separator + args;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << command;
        return {};
    }
    std::string out;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, got);
    }
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return out;
}

// The first n comma-separated fields of a line that needs no quotes.
std::string firstFields(const std::string& line, int n) {
    std::size_t end = 0;
    for (int i = 0; i < n; ++i) {
        end = line.find(',', end == 0 && i == 0 ? 0 : end + 1);
        if (end == std::string::npos) {
            return line;
        }
    }
    return line.substr(0, end);
}

// The program's recorded run, exported, cut to the tool's seven columns.
std::vector<std::string> exportedColumns(const LessonRun& run) {
    std::vector<std::string> lines =
        linesOf(lesson::MeasurementsText(run.recording, {lesson::TableFormat::Csv, "."}));
    for (std::string& line : lines) {
        line = firstFields(line, 7);
    }
    return lines;
}

struct ToolCase {
    const char* name;
    std::string args;
    std::function<void(LessonRun&)> setUp; // before the first tick
    int ticks;
    std::int32_t left = 240;
};

TEST(ToolCsv, FirstSevenColumnsAreTheTools) {
    const ToolCase cases[] = {
        {"Tellus from the start, bouncing to rest", "--ticks 3000", [](LessonRun&) {}, 3000},
        {"past the ground's end until the fall-off", "--left 695 --ticks 1000", [](LessonRun&) {},
         1000, 695},
        {"dropped on the Moon at half the bounce",
         "--drop-top 300 --body 3 --bounce 50 "
         "--ticks 2000",
         [](LessonRun& r) {
             r.chooseBody(3, lessontest::MoonName);
             r.state.k = 50 * 0.01_ext;
             r.recording.bounceFactorChanged(r.state, r.scene);
             r.drag(300);
         },
         2000},
        {"heavy ball at the largest scale", "--mass 1000000000 --ppm 100000 --ticks 500",
         [](LessonRun& r) {
             r.state.m = 1000000000;
             r.recording.massChanged(r.state, r.scene);
             r.state.ppm = 100000;
             r.recording.scaleChanged(r.state, r.scene);
         },
         500},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        LessonRun run(lesson::HourOfTicks, c.left);
        c.setUp(run);
        for (int i = 0; i < c.ticks && run.host.running(); ++i) {
            run.step();
        }
        const std::vector<std::string> tool = linesOf(toolOutput(c.args));
        const std::vector<std::string> exported = exportedColumns(run);
        ASSERT_EQ(exported.size(), tool.size());
        for (std::size_t i = 0; i < tool.size(); ++i) {
            ASSERT_EQ(exported[i], tool[i]) << "line " << i;
        }
    }
}

// Reference runs of the tool, kept byte for byte: a fall-off with the comma separator (quoted
// fields) and the exact columns, a long bounce every 40th tick, and the Arabic decimal separator
// (two bytes in UTF-8, no quotes).
TEST(ToolCsv, ReferenceRunsAreWrittenByteForByte) {
    struct Reference {
        const char* file;
        const char* args;
    };
    const Reference references[] = {
        {"fall-off-comma-precise.csv", "--separator , --left 695 --precise --every 7"},
        {"bounces-every-40.csv", "--separator . --ticks 6000 --every 40"},
        {"arabic-separator-pluto.csv", "--separator '\u066b' --ticks 120 --drop-top 500 --body 9"},
    };
    for (const Reference& r : references) {
        SCOPED_TRACE(r.file);
        std::ifstream file(std::string(LESSON_TEST_DATA) + "/" + r.file, std::ios::binary);
        ASSERT_TRUE(file) << "missing reference";
        const std::string expected((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
        EXPECT_EQ(toolOutput(r.args, ""), expected);
    }
}

// A drag in the middle of a run: the ticks after it are those of the tool started from that
// drop, apart from the tick number and the time, which go on in the program.
TEST(ToolCsv, TicksAfterADragAreTheToolsFromThatDrop) {
    LessonRun run;
    run.steps(300);
    run.drag(250);
    run.steps(800);
    const std::vector<std::string> tool = linesOf(toolOutput("--drop-top 250 --ticks 800"));
    const std::vector<std::string> exported = exportedColumns(run);
    ASSERT_EQ(tool.size(), 801u);
    ASSERT_EQ(exported.size(), 1101u);
    const auto withoutTickAndTime = [](const std::string& line) {
        return line.substr(line.find(',', line.find(',') + 1));
    };
    for (std::size_t i = 1; i <= 800; ++i) {
        ASSERT_EQ(withoutTickAndTime(exported[300 + i]), withoutTickAndTime(tool[i]))
            << "tick " << i << " after the drop";
    }
}

} // namespace

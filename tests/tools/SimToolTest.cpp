// tyngdlek-sim seen from outside: its rows, its formats and its refusals.
#include "Layout.h"
#include "ProgramModel.h"
#include "Simulation.h"
#include "X87Oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Result {
    std::string out;
    std::string err;
    int status = -1; // exit status, or -1 when the program did not exit normally
};

// Runs the tool with the given arguments and environment, capturing both streams.
Result runTool(const std::vector<std::string>& args,
               const std::vector<std::string>& env = {"LC_ALL=C"}) {
    std::vector<char*> argv;
    std::string program = TYNGDLEK_SIM_PATH;
    argv.push_back(program.data());
    std::vector<std::string> argCopy = args;
    for (std::string& a : argCopy) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    for (std::string& e : envCopy) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(outPipe[1]);
    close(errPipe[1]);

    Result result;
    if (spawned != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        ADD_FAILURE() << "cannot start " << program;
        return result;
    }
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            char buf[65536];
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Where the tool's standard output goes in the write-failure tests.
enum class Sink {
    ClosedPipe,   // a pipe whose reading end is closed before the tool starts
    FullDevice,   // /dev/full: every write fails with "no space"
    ClosedMidWay, // a pipe closed by its reader after the first line
};

struct BrokenRun {
    std::string err;
    std::string firstLine;
    int status = -1; // exit status, or -1 when a signal ended the tool
    int signal = 0;
};

// Runs the tool through /bin/sh with its output going to `sink`, with SIGPIPE ignored when
// asked (as a parent may leave it) and at most 20 s of processor time: a tool that keeps
// computing after its output failed is stopped by SIGXCPU instead of holding the test up.
BrokenRun runToolInto(Sink sink, bool sigpipeIgnored, const std::vector<std::string>& args) {
    std::string script = sigpipeIgnored ? "trap '' PIPE; " : "";
    script += "ulimit -t 20; exec \"$0\" \"$@\"";
    std::vector<std::string> words = {"sh", "-c", script, TYNGDLEK_SIM_PATH};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    std::string locale = "LC_ALL=C";
    char* envp[] = {locale.data(), nullptr};

    BrokenRun result;
    int outPipe[2] = {-1, -1};
    int errPipe[2];
    if (pipe(errPipe) != 0 || (sink != Sink::FullDevice && pipe(outPipe) != 0)) {
        ADD_FAILURE() << "pipe failed";
        return result;
    }
    if (sink == Sink::ClosedPipe) {
        close(outPipe[0]);
        outPipe[0] = -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (sink == Sink::FullDevice) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
        posix_spawn_file_actions_addclose(&actions, outPipe[1]);
        if (outPipe[0] >= 0) {
            posix_spawn_file_actions_addclose(&actions, outPipe[0]);
        }
    }
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    if (outPipe[1] >= 0) {
        close(outPipe[1]);
    }
    close(errPipe[1]);
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start /bin/sh";
        return result;
    }
    if (sink == Sink::ClosedMidWay) {
        char c = 0;
        while (read(outPipe[0], &c, 1) == 1 && c != '\n') {
            result.firstLine += c;
        }
        close(outPipe[0]);
    }
    char buf[4096];
    for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno != EINTR) {
            break;
        }
        result.err.append(buf, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    }
    close(errPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

std::vector<std::string> lines(const std::string& text, const std::string& end) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find(end, start)) != std::string::npos;
         start = pos + end.size()) {
        out.push_back(text.substr(start, pos - start));
    }
    EXPECT_EQ(start, text.size()) << "output does not end with a line end";
    return out;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::size_t start = line.find_first_not_of(' ');
    while (start != std::string::npos) {
        const std::size_t end = line.find(' ', start);
        out.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(' ', end);
    }
    return out;
}

using Row = std::vector<std::string>;

TEST(SimTool, TableRowsOfTheWorkedTicks) {
    const struct {
        std::vector<std::string> args;
        Row lastRow;
        std::size_t rows;
    } cases[] = {
        {{"--ticks", "1", "--separator", ","}, {"1", ",0", ",1", ",0", "27,2", "0", "running"}, 1},
        {{"--ticks", "237", "--every", "1000", "--separator", ","},
         {"237", "2,4", "-20,7", "2137,3", ",2", "541", "running"},
         1},
        {{"--ticks", "236", "--every", "100", "--separator", "."},
         {"236", "2.4", "23.1", "2663.6", ".0", "545", "running"},
         3},
        {{"--left", "695", "--separator", ","},
         {"256", "2,6", "25,0", "3134,2", "-4,9", "72", "paused"},
         256},
    };
    for (const auto& c : cases) {
        const Result r = runTool(c.args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        const auto all = lines(r.out, "\n");
        ASSERT_EQ(all.size(), c.rows + 1);
        EXPECT_EQ(words(all[0]), (Row{"tick", "t", "v", "E", "h", "top", "state"}));
        EXPECT_EQ(words(all.back()), c.lastRow);
        // Aligned: the numbers end under their headings, so the state column starts at
        // the same place in every line.
        const std::size_t stateColumn = all[0].find("state");
        for (const std::string& line : all) {
            ASSERT_GT(line.size(), stateColumn) << line;
            EXPECT_EQ(line.substr(stateColumn - 2, 3).substr(0, 2), "  ") << line;
            EXPECT_NE(line[stateColumn], ' ') << line;
        }
    }
}

TEST(SimTool, EveryNthTickAndAlwaysTheLast) {
    const Result r = runTool({"--ticks", "250", "--every", "100", "--format", "csv"});
    ASSERT_EQ(r.status, 0);
    const auto all = lines(r.out, "\r\n");
    ASSERT_EQ(all.size(), 4U);
    EXPECT_EQ(all[1].substr(0, 4), "100,");
    EXPECT_EQ(all[2].substr(0, 4), "200,");
    EXPECT_EQ(all[3].substr(0, 4), "250,");

    const Result none = runTool({"--ticks", "0"});
    ASSERT_EQ(none.status, 0);
    EXPECT_EQ(lines(none.out, "\n").size(), 1U); // the header alone
}

TEST(SimTool, CsvQuotesFieldsThatHoldTheDelimiterOrAQuote) {
    const struct {
        std::string separator;
        std::string firstRow;
    } cases[] = {
        {",", "1,\",0\",\",1\",\",0\",\"27,2\",0,running"},
        {".", "1,.0,.1,.0,27.2,0,running"},
        {"\u066b", "1,\u066b0,\u066b1,\u066b0,27\u066b2,0,running"},
    };
    for (const auto& c : cases) {
        const Result r = runTool({"--ticks", "1", "--format", "csv", "--separator", c.separator});
        ASSERT_EQ(r.status, 0) << r.err;
        const auto all = lines(r.out, "\r\n");
        ASSERT_EQ(all.size(), 2U);
        EXPECT_EQ(all[0], "tick,t,v,E,h,top,state");
        EXPECT_EQ(all[1], c.firstRow) << c.separator;
    }
    const Result fall = runTool({"--left", "695", "--separator", ",", "--format", "csv"});
    const auto all = lines(fall.out, "\r\n");
    EXPECT_EQ(all.back(), "256,\"2,6\",\"25,0\",\"3134,2\",\"-4,9\",72,paused");
}

TEST(SimTool, PreciseColumnsUseAPointWhateverTheSeparator) {
    const Result r = runTool(
        {"--left", "695", "--separator", ",", "--format", "csv", "--precise", "--every", "1000"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto all = lines(r.out, "\r\n");
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all[0], "tick,t,v,E,h,top,state,t_exact,y_exact,v_exact");
    EXPECT_EQ(all[1], "256,\"2,6\",\"25,0\",\"3134,2\",\"-4,9\",72,paused,"
                      "2.55999999999999999821,3.59999999999999999991,0");

    const Result table = runTool({"--ticks", "1", "--precise"});
    const auto rows = lines(table.out, "\n");
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(words(rows[0]),
              (Row{"tick", "t", "v", "E", "h", "top", "state", "t_exact", "y_exact", "v_exact"}));
    const Row first = words(rows[1]);
    ASSERT_EQ(first.size(), 10U);
    EXPECT_EQ(first[7], "0.0099999999999999999998");
    EXPECT_EQ(first[9], "0.0977999999999999999976");
}

TEST(SimTool, DropTopStartsFromTheDraggedPlaceWithinTheLimit) {
    // Outer height 640: the drag stops the ball's top at 640 - 31 - 30 = 579. Left 695 keeps
    // the ground out of the way, so one tick moves the ball by a mere 0.02 px; the height is
    // (545 - top) / 20 m.
    const struct {
        std::vector<std::string> args;
        std::string heightAndTop;
    } cases[] = {
        {{"--drop-top", "10000"}, "-1.7,579"},
        {{"--drop-top", "580"}, "-1.7,579"},
        {{"--drop-top", "579"}, "-1.7,579"},
        {{"--drop-top", "100"}, "22.2,100"},
        {{"--drop-top", "-50"}, "29.7,-50"},
        {{"--drop-top", "10000", "--outer-height", "800"}, "-9.7,739"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--ticks", "1", "--left", "695", "--format", "csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = runTool(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const auto all = lines(r.out, "\r\n");
        ASSERT_EQ(all.size(), 2U);
        EXPECT_EQ(all[1], "1,.0,.1,.0," + c.heightAndTop + ",running") << c.args[1];
    }
}

TEST(SimTool, SeparatorFromTheEnvironmentFallsBackToAPoint) {
    for (const std::vector<std::string>& env : {std::vector<std::string>{},
                                                {"LC_ALL=C"},
                                                {"LANG=C.UTF-8"},
                                                {"LC_ALL=xx_XX.UTF-8"},
                                                {"LC_NUMERIC=xx_XX.UTF-8", "LANG=C.UTF-8"}}) {
        const Result r = runTool({"--ticks", "1", "--format", "csv"}, env);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(lines(r.out, "\r\n").at(1), "1,.0,.1,.0,27.2,0,running");
    }
}

TEST(SimTool, HelpAndVersion) {
    const Result help = runTool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Användning: tyngdlek-sim", 0), 0U);
    for (const char* option : {"--body", "--bounce", "--mass", "--ppm", "--ticks", "--left",
                               "--drop-top", "--client-height", "--outer-height", "--separator",
                               "--every", "--format", "--precise", "--version"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }

    const Result version = runTool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "tyngdlek-sim " TYNGDLEK_VERSION "\n");
}

// A failed write ends the tool at once with one Swedish line and status 1, whether the
// output is a closed pipe (SIGPIPE left as it comes or ignored), a full device or a pipe
// whose reader goes away after the first line; the same for the help and the version.
TEST(SimTool, AFailedWriteStopsTheToolWithAMessage) {
    const std::vector<std::vector<std::string>> commands = {
        {"--ticks", "100000000"},
        {"--ticks", "100000000", "--every", "1000000"},
        {"--help"},
        {"--version"},
    };
    const struct {
        Sink sink;
        bool sigpipeIgnored;
        const char* what;
    } sinks[] = {
        {Sink::ClosedPipe, false, "closed pipe"},
        {Sink::ClosedPipe, true, "closed pipe, SIGPIPE ignored"},
        {Sink::FullDevice, false, "/dev/full"},
        {Sink::ClosedMidWay, false, "pipe closed after the header"},
        {Sink::ClosedMidWay, true, "pipe closed after the header, SIGPIPE ignored"},
    };
    for (const auto& s : sinks) {
        for (const auto& args : commands) {
            if (s.sink == Sink::ClosedMidWay && args.size() == 1) {
                continue; // help and version are written in one piece
            }
            const BrokenRun r = runToolInto(s.sink, s.sigpipeIgnored, args);
            const std::string what =
                std::string(s.what) + ": " + args.front() + (args.size() > 2 ? " " + args[2] : "");
            EXPECT_EQ(r.status, 1) << what << " (signal " << r.signal << ")";
            EXPECT_EQ(r.err, "tyngdlek-sim: kunde inte skriva till standard ut\n") << what;
            if (s.sink == Sink::ClosedMidWay) {
                EXPECT_EQ(words(r.firstLine), (Row{"tick", "t", "v", "E", "h", "top", "state"}))
                    << what;
            }
        }
    }
}

TEST(SimTool, OptionsChangeTheRun) {
    // Moon, no bounce energy kept, heavier ball, finer scale: one tick.
    const Result r = runTool({"--body", "Tellus/Månen", "--mass", "1000", "--ppm", "100", "--ticks",
                              "1", "--format", "csv", "--precise"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto all = lines(r.out, "\r\n");
    EXPECT_EQ(all.at(1), "1,.0,.0,.1,5.4,0,running,0.0099999999999999999998,"
                         "0.000162200000000000000006,0.0162200000000000000004");
    const Result byIndex = runTool({"--body", "3", "--mass", "1000", "--ppm", "100", "--ticks", "1",
                                    "--format", "csv", "--precise"});
    EXPECT_EQ(byIndex.out, r.out);

    // --bounce 0: a ball on the ground keeps exactly one tick's velocity.
    const Result dead = runTool(
        {"--bounce", "0", "--ticks", "400", "--every", "400", "--format", "csv", "--precise"});
    EXPECT_EQ(lines(dead.out, "\r\n").at(1).substr(0, 24), "400,4.0,.1,.0,.0,545,run");
}

// Every body of the core's table, by its list text and by its index, gives its own
// acceleration: after one tick from rest v = a * dt exactly as the core rounds it. The help
// names them all.
TEST(SimTool, EveryBodyOfTheTableByNameAndIndex) {
    const Result help = runTool({"--help"});
    for (std::size_t i = 0; i < Bodies.size(); ++i) {
        const Extended v = Bodies[i].Gravity * DtFromInterval(Layout::TimerIntervalMs) + 0.0_ext;
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.21Lg", ToX87(v));
        const std::string name(Bodies[i].Name);
        for (const std::string& body : {name, std::to_string(i)}) {
            const Result r =
                runTool({"--body", body, "--ticks", "1", "--format", "csv", "--precise"});
            ASSERT_EQ(r.status, 0) << body << ": " << r.err;
            const std::string row = lines(r.out, "\r\n").at(1);
            EXPECT_EQ(row.substr(row.rfind(',') + 1), expected) << body;
        }
        EXPECT_NE(help.out.find(std::to_string(i) + " " + name), std::string::npos) << name;
    }
}

// The tool formats only the ticks it prints; each printed row still carries the very texts
// the panel shows for that tick, on landings, bounces, settling and the fall-off tick (whose
// readouts are those from before the ball is put back).
TEST(SimTool, PrintedRowsHoldThePanelsTextsOfTheirTick) {
    const struct {
        int body;
        int bounce;
        int left;
        std::int64_t ticks;
        std::int64_t every;
        const char* separator;
    } cases[] = {
        {2, 81, 240, 3000, 1, "."},      // every tick of a lesson's first 30 s
        {5, 100, 240, 5000, 7, ";"},     // Jupiter, elastic bounces, an odd stride
        {9, 0, 240, 2000, 333, "."},     // Pluto, a dead ball settling
        {2, 81, 695, 100000, 1000, "."}, // falls off past the ground at tick 256
        {3, 50, 694, 20000, 997, "."},   // the last pixel over the ground
    };
    for (const auto& c : cases) {
        const std::string what = "body " + std::to_string(c.body) + " left " +
                                 std::to_string(c.left) + " every " + std::to_string(c.every);
        const Result r = runTool(
            {"--body", std::to_string(c.body), "--bounce", std::to_string(c.bounce), "--left",
             std::to_string(c.left), "--ticks", std::to_string(c.ticks), "--every",
             std::to_string(c.every), "--separator", c.separator, "--format", "csv"});
        ASSERT_EQ(r.status, 0) << what << ": " << r.err;
        const auto rows = lines(r.out, "\r\n");

        std::vector<std::string> expected = {"tick,t,v,E,h,top,state"};
        TSimState state = model::StartState();
        state.a = Bodies[static_cast<std::size_t>(c.body)].Gravity;
        state.k = static_cast<Extended>(c.bounce) * 0.01_ext;
        SceneGeometry scene = Layout::DesignedScene();
        scene.BallLeft = c.left;
        for (std::int64_t tick = 1; tick <= c.ticks; ++tick) {
            const StepReadings readings = SimStep(state, scene);
            scene.BallTop = readings.top;
            const bool running = !readings.fellOff; // a fall-off pauses the program
            if (tick % c.every == 0 || tick == c.ticks || !running) {
                // The panel's texts, worked out here from the step's values.
                std::string row = std::to_string(tick);
                for (const Extended value : {readings.t, readings.v, readings.E, readings.h}) {
                    row += ',';
                    row += FormatReadout(value, c.separator);
                }
                row += ',';
                row += std::to_string(readings.top);
                row += running ? ",running" : ",paused";
                expected.push_back(row);
            }
            if (!running) {
                break;
            }
        }
        EXPECT_EQ(rows, expected) << what;
    }
}

TEST(SimTool, BadInputIsRefusedWithASwedishLine) {
    const struct {
        std::vector<std::string> args;
        std::string option; // named in the message
        std::string phrase; // what kind of refusal
    } cases[] = {
        {{"--foo"}, "--foo", "okänd flagga"},
        {{"--tick", "5"}, "--tick", "okänd flagga"},
        {{"ticks"}, "ticks", "oväntat argument"},
        {{"--mass"}, "--mass", "saknar värde"},
        {{"--ticks", "10", "--separator"}, "--separator", "saknar värde"},
        {{"--mass", "1.5"}, "--mass", "ogiltigt värde"},
        {{"--mass", "10kg"}, "--mass", "ogiltigt värde"},
        {{"--mass", ""}, "--mass", "ogiltigt värde"},
        {{"--mass", " 10"}, "--mass", "ogiltigt värde"},
        {{"--mass", "+10"}, "--mass", "ogiltigt värde"},
        {{"--mass", "0"}, "--mass", "1 till 1000000000"},
        {{"--mass", "1000000001"}, "--mass", "1 till 1000000000"},
        {{"--mass", "99999999999999999999999"}, "--mass", "ogiltigt värde"},
        {{"--bounce", "101"}, "--bounce", "0 till 100"},
        {{"--bounce", "-1"}, "--bounce", "0 till 100"},
        {{"--ppm", "0"}, "--ppm", "1 till 100000"},
        {{"--ticks", "-1"}, "--ticks", "0 till 100000000"},
        {{"--every", "0"}, "--every", "1 till 100000000"},
        {{"--left", "1000001"}, "--left", "-1000000 till 1000000"},
        {{"--drop-top", "-1000001"}, "--drop-top", "-1000000 till 1000000"},
        {{"--client-height", "-1"}, "--client-height", "0 till 1000000"},
        {{"--outer-height", "x"}, "--outer-height", "0 till 1000000"},
        {{"--body", "Saturnus"}, "--body", "index från 0 till 9"},
        {{"--body", "10"}, "--body", "index från 0 till 9"},
        {{"--body", "tellus"}, "--body", "Tellus/Månen"},
        {{"--separator", ",."}, "--separator", "exakt ett tecken"},
        {{"--separator", ""}, "--separator", "exakt ett tecken"},
        {{"--separator", "\xff"}, "--separator", "exakt ett tecken"},
        {{"--separator", "\xc3"}, "--separator", "exakt ett tecken"},
        {{"--format", "xml"}, "--format", "table eller csv"},
        {{"--precise=yes"}, "--precise", "tar inget värde"},
        {{"--ticks", "5", "--mass", "abc", "--help"}, "--mass", "ogiltigt värde"},
    };
    for (const auto& c : cases) {
        const Result r = runTool(c.args);
        const std::string what = c.args.front() + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_EQ(r.out, "") << what;
        ASSERT_FALSE(r.err.empty()) << what;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << what << ": " << r.err;
        EXPECT_EQ(r.err.rfind("tyngdlek-sim: ", 0), 0U) << r.err;
        EXPECT_NE(r.err.find(c.option), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.phrase), std::string::npos) << r.err;
    }
}

// A decimal separator must leave the printed numbers readable as numbers and the table and the
// CSV in their columns: with "5" the height 27.2 came out as 2752. The refused ones name what
// the option takes; a punctuation mark, the Arabic decimal separator or a middle dot is taken.
TEST(SimTool, SeparatorsThatWouldBreakTheNumbersAreRefused) {
    const std::string refused[] = {
        "5",      "0", " ", "\t", "\n", "\r",   "-",      "+",
        "\"",     "'", "e", "E",  "a",  "\x7f", "\u00a0", // no-break space
        "\u202f", // narrow no-break space, the Swedish thousands separator
        "\u2212", // minus sign
        "\u0665", // Arabic-Indic digit five
        "\u00e4", // ä
    };
    for (const std::string& separator : refused) {
        for (const char* format : {"table", "csv"}) {
            const Result r =
                runTool({"--ticks", "1", "--format", format, "--separator", separator});
            EXPECT_EQ(r.status, 2) << "\"" << separator << "\" " << format;
            EXPECT_EQ(r.out, "") << separator;
            EXPECT_EQ(r.err.rfind("tyngdlek-sim: ogiltigt värde ", 0), 0U) << r.err;
            EXPECT_NE(r.err.find("för --separator; den tar ett decimaltecken"), std::string::npos)
                << r.err;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        }
    }
    const struct {
        std::string separator;
        std::string height; // 27.2 m on the first tick
    } accepted[] = {
        {".", "27.2"}, {",", "\"27,2\""},       {";", "27;2"},
        {"/", "27/2"}, {"\u066b", "27\u066b2"}, {"\u00b7", "27\u00b72"},
    };
    for (const auto& c : accepted) {
        const Result r = runTool({"--ticks", "1", "--format", "csv", "--separator", c.separator});
        ASSERT_EQ(r.status, 0) << c.separator << ": " << r.err;
        const auto all = lines(r.out, "\r\n");
        ASSERT_EQ(all.size(), 2U);
        EXPECT_NE(all[1].find("," + c.height + ",0,running"), std::string::npos) << all[1];
    }
}

TEST(SimTool, ValuesAfterEqualsSignsAreAccepted) {
    const Result a = runTool({"--ticks=237", "--every=1000", "--separator=,"});
    const Result b = runTool({"--ticks", "237", "--every", "1000", "--separator", ","});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
}

// A library that sets the x87 precision to 53 bits before main (as Windows and some DLLs do)
// changes nothing the tool prints: the exact columns are compared, bounces and all.
TEST(SimTool, A53BitPrecisionSetBeforeMainChangesNothing) {
    const std::vector<std::string> args = {"--precise", "--ticks", "600", "--every", "7"};
    const Result plain = runTool(args);
    const Result preloaded =
        runTool(args, {"LC_ALL=C", std::string("LD_PRELOAD=") + TYNGDLEK_X87_PRELOAD_PATH});
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(preloaded.status, 0) << preloaded.err;
    EXPECT_EQ(preloaded.err, "preload: x87 precision 53 bit\n"); // it was loaded
    EXPECT_EQ(preloaded.out, plain.out);
}

} // namespace

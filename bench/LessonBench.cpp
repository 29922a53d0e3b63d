// Cost of the lesson recording next to the step it records: the time one tick adds, the
// memory a full hour takes, and the thinning of an hour for the chart.
#include "Layout.h"
#include "LessonStart.h"
#include "MeasurementTable.h"
#include "Recording.h"
#include "Simulation.h"
#include "Workbook.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// The panel's four texts of a tick, made and thrown away, as the window makes them.
void showTexts(const StepReadings& readings) {
    for (const Extended value : {readings.t, readings.v, readings.E, readings.h}) {
        std::string text = FormatReadout(value, ",");
        benchmark::DoNotOptimize(text.data());
    }
}

struct Tick {
    TSimState state;
    SceneGeometry scene;
    StepReadings readings;
};

// 512 ticks of the window after start-up around the first bounce: the fall, the bounce, the
// rise to the top and the way down again. Few enough to stay in the cache, as the step's
// readings are when the window records them.
const std::vector<Tick>& lessonTicks() {
    static const std::vector<Tick> ticks = [] {
        std::vector<Tick> out;
        TSimState state = LessonStart();
        SceneGeometry scene = Layout::DesignedScene();
        for (int i = 0; i < 100 + 512; ++i) {
            Tick tick;
            tick.readings = SimStep(state, scene);
            showTexts(tick.readings);
            tick.state = state;
            tick.scene = scene;
            scene.BallTop = tick.readings.top;
            if (i >= 100) {
                out.push_back(tick);
            }
        }
        return out;
    }();
    return ticks;
}

void startLesson(lesson::Recording& recording) {
    const Tick& first = lessonTicks().front();
    recording.start(first.state, first.scene, 2, "Tellus");
}

// The ball dragged to the top and let go at rest, as the window records it.
void dropFromTop(lesson::Recording& recording, TSimState& state, SceneGeometry& scene) {
    recording.dragStarted(state, scene);
    state.y = 0;
    state.v = 0;
    scene.BallTop = 0;
    recording.dragReleased(state, scene);
}

// A recording that has run for a full hour: the ball is dragged to the top and let go once
// a minute, so the hour holds falls, bounces and rest.
void fillHour(lesson::Recording& recording) {
    TSimState state = lessonTicks().front().state;
    state.t = 0;
    state.y = 0;
    state.v = 0;
    SceneGeometry scene = Layout::DesignedScene();
    StepReadings readings;
    for (std::size_t i = 0; i < recording.capacity(); ++i) {
        if (i % 6000 == 5999) {
            dropFromTop(recording, state, scene);
        }
        readings = SimStep(state, scene);
        showTexts(readings);
        recording.recordTick(state, scene, readings);
        scene.BallTop = readings.top;
    }
}

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// One recorded tick, in a recording that is full and drops its oldest tick each time: the
// steady state of a long lesson. Compare with BM_SimStep. The window records the readings the
// step has just written, so they are read here from a small array (in the cache too), not
// from the bigger ticks above.
void BM_RecordTick(benchmark::State& bench) {
    const std::vector<Tick>& ticks = lessonTicks();
    lesson::Recording recording;
    startLesson(recording);
    fillHour(recording);
    std::vector<StepReadings> readings;
    for (const Tick& tick : ticks) {
        readings.push_back(tick.readings);
    }
    const TSimState state = ticks.front().state;
    const SceneGeometry scene = ticks.front().scene;
    std::size_t i = 0;
    for (auto _ : bench) {
        recording.recordTick(state, scene, readings[i]);
        i = i + 1 == readings.size() ? 0 : i + 1;
    }
    benchmark::DoNotOptimize(recording.revision());
}
BENCHMARK(BM_RecordTick);

// BM_SimStep's loop with the recording of each tick, as the window runs it: the difference to
// BM_SimStep is what recording adds to a tick when its stores overlap the step's work.
void BM_SimStepRecorded(benchmark::State& bench) {
    TSimState state = LessonStart();
    SceneGeometry scene = Layout::DesignedScene();
    lesson::Recording recording;
    recording.start(state, scene, 2, "Tellus");
    StepReadings readings;
    for (auto _ : bench) {
        readings = SimStep(state, scene);
        showTexts(readings);
        recording.recordTick(state, scene, readings);
    }
    benchmark::DoNotOptimize(state.y);
    benchmark::DoNotOptimize(recording.revision());
}
BENCHMARK(BM_SimStepRecorded);

// Recording's share of a tick, in per cent of the step's own time: blocks of 256 steps and the
// recording of the same 256 ticks are timed in turn, so that a slower or busier moment of the
// machine weighs on both alike (BM_SimStep and BM_RecordTick run seconds apart). The recording
// is full, as after an hour; the ball is dropped from the top once a minute, so the ticks hold
// falls, bounces and rest.
void BM_RecordShare(benchmark::State& bench) {
    using Clock = std::chrono::steady_clock;
    constexpr std::size_t Block = 256;
    lesson::Recording recording;
    startLesson(recording);
    fillHour(recording);
    TSimState state = lessonTicks().front().state;
    SceneGeometry scene = Layout::DesignedScene();
    std::array<StepReadings, Block> readings;
    Clock::duration stepping{};
    Clock::duration recorded{};
    std::size_t sinceDrop = 0;
    for (auto _ : bench) {
        if (sinceDrop >= 6000) {
            dropFromTop(recording, state, scene);
            sinceDrop = 0;
        }
        sinceDrop += Block;
        const Clock::time_point start = Clock::now();
        for (StepReadings& r : readings) {
            r = SimStep(state, scene);
            showTexts(r);
            scene.BallTop = r.top;
        }
        const Clock::time_point stepped = Clock::now();
        for (const StepReadings& r : readings) {
            recording.recordTick(state, scene, r);
        }
        const Clock::time_point end = Clock::now();
        stepping += stepped - start;
        recorded += end - stepped;
    }
    benchmark::DoNotOptimize(recording.revision());
    const double stepNs = std::chrono::duration<double, std::nano>(stepping).count();
    const double recordNs = std::chrono::duration<double, std::nano>(recorded).count();
    const double ticks = static_cast<double>(bench.iterations()) * Block;
    bench.counters["step_ns"] = stepNs / ticks;
    bench.counters["record_ns"] = recordNs / ticks;
    bench.counters["share_pct"] = 100.0 * recordNs / stepNs;
}
BENCHMARK(BM_RecordShare);

// Heap taken by a recording of a full hour (360,000 ticks), in megabytes (10^6 bytes).
void BM_HourMemory(benchmark::State& bench) {
    double megabytes = 0;
    for (auto _ : bench) {
        const std::size_t before = heapInUse();
        auto recording = std::make_unique<lesson::Recording>();
        startLesson(*recording);
        fillHour(*recording);
        megabytes = static_cast<double>(heapInUse() - before) / 1e6;
        benchmark::DoNotOptimize(recording->size());
    }
    bench.counters["MB"] = megabytes;
}
BENCHMARK(BM_HourMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// "Spara mätvärden…" of an hour as CSV, into memory.
void BM_CsvHour(benchmark::State& bench) {
    lesson::Recording recording;
    startLesson(recording);
    fillHour(recording);
    std::size_t bytes = 0;
    for (auto _ : bench) {
        const std::string text = lesson::MeasurementsText(recording, {});
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    bench.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_CsvHour)->Unit(benchmark::kMillisecond);

// The same hour as a workbook (.xlsx), written to a file in the temporary folder.
void BM_WorkbookHour(benchmark::State& bench) {
    lesson::Recording recording;
    startLesson(recording);
    fillHour(recording);
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string path = folder + "/tyngdlek-bench-hour.xlsx";
    for (auto _ : bench) {
        const std::string failure = workbook::WriteWorkbook(recording, path, folder, ",");
        if (!failure.empty()) {
            bench.SkipWithError(failure.c_str());
            break;
        }
    }
    std::error_code ignored;
    bench.counters["MB"] = static_cast<double>(std::filesystem::file_size(path, ignored)) / 1e6;
    std::filesystem::remove(path, ignored);
}
BENCHMARK(BM_WorkbookHour)->Unit(benchmark::kMillisecond)->Iterations(1);

// A snapshot of an hour, taken before a save or copy on another thread.
void BM_SnapshotHour(benchmark::State& bench) {
    lesson::Recording recording;
    startLesson(recording);
    fillHour(recording);
    for (auto _ : bench) {
        const std::unique_ptr<lesson::Recording> snapshot = recording.snapshot();
        benchmark::DoNotOptimize(snapshot->size());
    }
}
BENCHMARK(BM_SnapshotHour)->Unit(benchmark::kMillisecond);

} // namespace

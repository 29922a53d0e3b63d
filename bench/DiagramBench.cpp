// Cost of the diagram window's redraws: following the last 20 s, as it does up to 25 times a
// second while the run goes on, and "Visa allt" over a full hour of recording, whose one
// redraw should take no more than 100 ms. Runs on Qt's offscreen platform; "paint" includes
// rendering the three charts into a picture, as the screen would get them. The refresh
// benchmarks are what the window's timer does 25 times a second: take in the new ticks and
// redraw only if the view changed.
#include "BounceLogView.h"
#include "DiagramWindow.h"
#include "LessonStart.h"
#include "Recording.h"

#include <QAction>
#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// A lesson being recorded: the ball dropped from the start position every 30 s, on Tellus
// for the first half of the given ticks and on the Moon after.
class Lesson {
public:
    // Either the ball is dragged back near the top every 30 s and the body changes half-way,
    // each beginning a new bounce series; or it is put back without a drag on one body, so
    // that one series goes on for the whole lesson.
    enum class PutBack { Dragged, Placed };

    explicit Lesson(std::size_t ticks, PutBack putBack = PutBack::Dragged)
        : state_(LessonStart()), putBack_(putBack) {
        recording_.start(state_, scene_, 2, "Tellus");
        half_ = ticks / 2;
        run(ticks);
    }

    // Records `ticks` more ticks, as the window does between two redraws.
    void run(std::size_t ticks) {
        for (std::size_t i = 0; i < ticks; ++i) {
            const StepReadings readings = SimStep(state_, scene_);
            scene_.BallTop = readings.top;
            recording_.recordTick(state_, scene_, readings);
            ++count_;
            if (count_ == half_ && putBack_ == PutBack::Dragged) {
                state_.a = BodyGravity[3];
                recording_.bodyChanged(state_, scene_, 3, "Tellus/Månen");
            }
            if (count_ % 3000 == 0) {
                if (putBack_ == PutBack::Dragged) {
                    recording_.dragStarted(state_, scene_);
                }
                state_.y = PTM(state_, 72);
                state_.v = 0;
                scene_.BallTop = 72;
                if (putBack_ == PutBack::Dragged) {
                    recording_.dragReleased(state_, scene_);
                }
            }
        }
    }

    const lesson::Recording& recording() const { return recording_; }

private:
    lesson::Recording recording_;
    TSimState state_;
    SceneGeometry scene_{606, 606, 72, 240, 31, -176, 871};
    PutBack putBack_;
    std::size_t half_ = 0;
    std::size_t count_ = 0;
};

const Lesson& hourOfLesson() {
    static const Lesson lesson(lesson::HourOfTicks);
    return lesson;
}

struct Window {
    QAction save{QStringLiteral("Spara mätvärden…")};
    QAction clear{QStringLiteral("Rensa mätvärden")};
    TDiagramWindow window;
    Window(const lesson::Recording& recording, bool all) : window(recording, &save, &clear) {
        window.setShowAll(all);
        window.show();
        QCoreApplication::processEvents();
    }
};

// Following a running lesson (ten minutes in): four new ticks between two redraws, as at
// 25 redraws a second.
void BM_DiagramFollowRedraw(benchmark::State& bench) {
    Lesson lesson(60000);
    Window w(lesson.recording(), false);
    for (auto _ : bench) {
        lesson.run(4);
        w.window.redraw();
    }
}
BENCHMARK(BM_DiagramFollowRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DiagramFollowRedrawAndPaint(benchmark::State& bench) {
    Lesson lesson(60000);
    Window w(lesson.recording(), false);
    for (auto _ : bench) {
        lesson.run(4);
        w.window.redraw();
        benchmark::DoNotOptimize(w.window.chartsImage().constBits());
    }
}
BENCHMARK(BM_DiagramFollowRedrawAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the timer does while following: four new ticks taken in, and the view redrawn.
void BM_DiagramFollowRefreshAndPaint(benchmark::State& bench) {
    Lesson lesson(60000);
    Window w(lesson.recording(), false);
    for (auto _ : bench) {
        lesson.run(4);
        w.window.refresh();
        benchmark::DoNotOptimize(w.window.chartsImage().constBits());
    }
}
BENCHMARK(BM_DiagramFollowRefreshAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the timer does over a whole hour: four new ticks taken in; the view is redrawn (and
// painted) only when a pixel column has filled, about every 5 s.
void BM_DiagramShowAllHourRefresh(benchmark::State& bench) {
    Lesson lesson(lesson::HourOfTicks);
    Window w(lesson.recording(), true);
    int painted = 0;
    for (auto _ : bench) {
        lesson.run(4);
        const int before = w.window.redrawCount();
        w.window.refresh();
        if (w.window.redrawCount() != before) {
            benchmark::DoNotOptimize(w.window.chartsImage().constBits());
            ++painted;
        }
    }
    bench.counters["painted"] = painted;
}
BENCHMARK(BM_DiagramShowAllHourRefresh)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Opening the diagram after an hour: every kept tick taken into the curves at once.
void BM_DiagramOpenAfterAnHour(benchmark::State& bench) {
    for (auto _ : bench) {
        Window w(hourOfLesson().recording(), true);
        benchmark::DoNotOptimize(w.window.redrawCount());
    }
}
BENCHMARK(BM_DiagramOpenAfterAnHour)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_DiagramShowAllHourRedraw(benchmark::State& bench) {
    Window w(hourOfLesson().recording(), true);
    for (auto _ : bench) {
        w.window.redraw();
    }
}
BENCHMARK(BM_DiagramShowAllHourRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DiagramShowAllHourRedrawAndPaint(benchmark::State& bench) {
    Window w(hourOfLesson().recording(), true);
    for (auto _ : bench) {
        w.window.redraw();
        benchmark::DoNotOptimize(w.window.chartsImage().constBits());
    }
}
BENCHMARK(BM_DiagramShowAllHourRedrawAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bounce log's look after one more bounce, at the end of a series of a few minutes and of
// a whole hour (about 1600 rows): the table measures only what changed, so the two should
// cost the same.
void BM_BounceLogNewBounce(benchmark::State& bench) {
    Lesson lesson(static_cast<std::size_t>(bench.range(0)), Lesson::PutBack::Placed);
    TBounceLogView log(lesson.recording(), nullptr);
    log.resize(400, 600);
    log.show();
    log.refresh();
    QCoreApplication::processEvents();
    for (auto _ : bench) {
        bench.PauseTiming();
        const std::size_t rows = lesson.recording().series().rows.size();
        while (lesson.recording().series().rows.size() == rows) {
            lesson.run(1);
        }
        bench.ResumeTiming();
        log.refresh();
        // The table lays itself out from the event loop: that is part of the cost.
        QCoreApplication::processEvents();
    }
    bench.counters["rows"] = static_cast<double>(lesson.recording().series().rows.size());
}
BENCHMARK(BM_BounceLogNewBounce)
    ->Arg(30000)
    ->Arg(static_cast<std::int64_t>(lesson::HourOfTicks))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    hourOfLesson(); // filled before any timing starts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The smallest Qt program that does the work of one tick of the main window: a 10 ms precise
// timer moves a 31×31 child one pixel and writes four labels. The window script runs it beside
// the real program to have a yardstick for the CPU time a tick may cost on this machine.
//
// Started with TYNGDLEK_STATE_PROBE=FILE in its environment, as the window is by the measuring
// scripts, it keeps its count of ticks in FILE: 8 bytes, a 64-bit signed little-endian number,
// stored through a shared mapping of the file after every tick (bench/read-state.py reads it).
// With --print-ticks it also prints "TICKS MILLISECONDS" on standard output every half second
// (its ticks so far, and the time since its first tick), for a host that cannot read its
// memory: the Windows test runs it under Wine beside the program and compares tick rates.
// With --interval MS its timer ticks every MS milliseconds instead of 10, the yardstick for the
// slower tempos (bench/tempo-perf.sh). With --question it first asks a yes/no question in a
// message box of Qt's own, titled "MinimalTicker" (bench/startup-perf.sh: what a box with text
// costs before it is on screen, beside the program's start question).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// A round, non-opaque child like the ball: moving it makes the parent repaint beneath it.
class Disc : public QWidget {
public:
    explicit Disc(QWidget* parent) : QWidget(parent) { resize(31, 31); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(230, 180, 40));
        painter.drawEllipse(rect());
    }
};

constexpr int Top = 0;
constexpr int Floor = 545;

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--question"))) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("MinimalTicker"),
                        QStringLiteral("Skall helskärmsläge inträdas?"),
                        QMessageBox::Yes | QMessageBox::No);
        box.exec();
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("MinimalTicker"));
    window.setAutoFillBackground(true);
    QPalette black = window.palette();
    black.setColor(QPalette::Window, Qt::black);
    window.setPalette(black);
    window.resize(862, 606);

    Disc disc(&window);
    disc.move(240, Top);

    std::array<QLabel*, 4> labels{};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        auto* label = new QLabel(QStringLiteral("0"), &window);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setAutoFillBackground(true);
        label->setGeometry(720, 280 + 24 * static_cast<int>(i), 65, 13);
        labels[i] = label;
    }

    // The ticks so far, for the measuring scripts.
    QFile probe(qEnvironmentVariable("TYNGDLEK_STATE_PROBE"));
    uchar* probeBytes = nullptr;
    if (!probe.fileName().isEmpty()) {
        if (probe.open(QIODevice::ReadWrite | QIODevice::Truncate) &&
            probe.resize(sizeof(std::int64_t))) {
            probeBytes = probe.map(0, sizeof(std::int64_t));
        }
        if (probeBytes == nullptr) {
            std::fprintf(stderr, "TYNGDLEK_STATE_PROBE: cannot map %s\n",
                         qPrintable(probe.fileName()));
        }
    }

    std::int64_t tick = 0;
    int step = 1;
    QTimer timer;
    int intervalMs = 10;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--interval"));
    if (at >= 0 && at + 1 < args.size() && args.at(at + 1).toInt() > 0) {
        intervalMs = args.at(at + 1).toInt();
    }
    timer.setInterval(intervalMs);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++tick;
        if (probeBytes != nullptr) {
            std::memcpy(probeBytes, &tick, sizeof tick);
        }
        int top = disc.y() + step;
        if (top < Top || top > Floor) {
            step = -step;
            top = disc.y() + step;
        }
        disc.move(disc.x(), top);
        labels[0]->setText(QString::number(tick * 0.01, 'f', 1));
        labels[1]->setText(QString::number(tick % 1000 * 0.7, 'f', 1));
        labels[2]->setText(QString::number(tick % 997 * 3.1, 'f', 1));
        labels[3]->setText(QString::number(top * 0.05, 'f', 1));
    });

    QElapsedTimer clock;
    QTimer report;
    if (app.arguments().contains(QStringLiteral("--print-ticks"))) {
        report.setInterval(500);
        QObject::connect(&report, &QTimer::timeout, [&] {
            std::printf("%lld %lld\n", static_cast<long long>(tick), clock.elapsed());
            std::fflush(stdout);
        });
    }

    window.show();
    timer.start();
    clock.start();
    if (app.arguments().contains(QStringLiteral("--print-ticks"))) {
        report.start();
    }
    return app.exec();
}

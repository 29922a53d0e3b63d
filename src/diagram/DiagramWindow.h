// The diagram window: height, velocity and energies of the recorded run on one shared time
// axis, with the bounces marked, and the bounce log of the current series beside or below.
//
// Three views: following the running simulation (the last 20 s, the time axis moving on in
// whole seconds), the whole recording ("Visa allt"), or a stretch the user chose with the
// wheel or a drag. The charts hold every kept tick; each redraw adds only the ticks recorded
// since the last one, and a view redraws only when what it shows changed: a whole-hour view
// when a pixel column has filled. The redraws come from a timer, at most 25 a second: the
// simulation's tick never waits for a chart.
#pragma once

#include "DiagramPace.h"
#include "PlotQuantity.h"
#include "Recording.h"

#include <QLocale>
#include <QRect>
#include <QRectF>
#include <QSharedPointer>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

class QAction;
class QBoxLayout;
class QCPAxisRect;
class QCPGraphData;
template <class DataType> class QCPDataContainer;
using QCPGraphDataContainer = QCPDataContainer<QCPGraphData>;
class QCPGraph;
class QCPItemStraightLine;
class QCPLegend;
class QCustomPlot;
class QLabel;
class QCPPainter;
class QPrinter;
class QPushButton;
class QTableWidget;
class TBounceLogView;
struct TPrintedTable;

class TDiagramWindow : public QWidget {
    Q_OBJECT

public:
    enum class View {
        Follow, // the last FollowSeconds of the run
        All,    // the whole recording
        Chosen, // a stretch the user zoomed or dragged to
    };

    // A top-level window reading `recording`, which must outlive it. `saveData` and
    // `clearData` are the main window's actions, offered here as buttons as well, and so is
    // `pause` if given, its text following the action's. Closing it alone never ends the
    // program.
    TDiagramWindow(const lesson::Recording& recording, QAction* saveData, QAction* clearData,
                   QAction* pause = nullptr);
    ~TDiagramWindow() override;

    // The window's size where the screen has room for it.
    static constexpr QSize DesignedSize{1040, 760};
    // The least size at which the charts stay readable: the window beside a main window on a
    // 1366 × 768 screen.
    static constexpr QSize CompactSize{440, 560};
    // Narrower than this, the bounce log goes under the charts and the buttons take two rows.
    static constexpr int CompactBelowWidth = 780;
    // Room left on the screen for the window manager's frame and title bar, which the
    // window's own size does not include.
    static constexpr QSize FrameAllowance{16, 48};
    // Sizes the window to fit in `available` (the work area of a screen) with room for its
    // frame, never below its least size, and places it inside.
    void fitInto(const QRect& available);
    // Gives the window the client size of `place` with its frame's top left at the place's
    // top left, laid out for that width first (a narrow window is laid out more compactly,
    // and would otherwise refuse the size).
    void placeAt(const QRect& place);

    static constexpr double FollowSeconds = presentation::DiagramPace::FollowSeconds;
    static constexpr double FollowStepSeconds = presentation::DiagramPace::FollowStepSeconds;
    // A view of more than this many seconds per pixel column draws each curve from its
    // extremes per second instead of every tick: an hour then draws from 7200 points a curve,
    // not 360000, and looks the same.
    static constexpr double ThinnedSeconds = 1.0;
    static constexpr int RefreshIntervalMs = presentation::DiagramPace::LookIntervalMs;

    // Takes in what was recorded since the last call and redraws if the view changed (the
    // timer calls this every RefreshIntervalMs).
    void refresh();
    // Takes in the recording and redraws all three charts and the bounce log now.
    void redraw();

    View view() const { return m_view; }
    void setView(View view);
    bool showsAll() const { return m_view == View::All; }
    void setShowAll(bool all) { setView(all ? View::All : View::Follow); }

    // The three charts as a picture.
    QImage chartsImage();
    // What the charts show, for a screen reader: the latest values and the bounces so far.
    QString chartsDescription() const;
    // What "Spara diagram som bild…" saves: a heading naming the set-up (body, bounce factor,
    // mass, date), the charts and the bounce log; and writing it as a PNG file through the
    // save question: false after Cancel or a failure, which has been reported.
    QImage pictureImage();
    bool saveImage();
    // The heading of the picture and of the printed page.
    QString setupHeading() const;
    // Prints the heading, the charts and the bounce log on `printer`, A4 in landscape, the
    // rows that do not fit beside the charts on further pages (see DiagramPrint.h); false
    // (reported) if the printer cannot be drawn on.
    bool printTo(QPrinter& printer);
    // Where the last print put the charts' plot areas on its first page, in points from the
    // paper's top left corner.
    const std::vector<QRectF>& printedPlotAreas() const { return m_printedPlotAreas; }
    // Ctrl+P: asks for the printer, then prints.
    void print();
    // Puts the bounce log as tab-separated text on the clipboard.
    void copyBounceLog();

    // For tests and the accessibility of the window.
    QCustomPlot* plot() const { return m_plot; }
    QCPAxisRect* chart(int index) const { return m_rects[static_cast<std::size_t>(index)]; }
    // The curves of chart `index`: one per body stretch and quantity.
    std::vector<QCPGraph*> curves(int index) const;
    QCPGraph* bounceMarks() const { return m_bounces; }
    TBounceLogView* bounceLog() const { return m_log; }
    QTableWidget* bounceTable() const;
    // The names in the legend above chart `index`, in order.
    QStringList legendNames(int index) const;
    // The values at the pointer, as shown under the charts (empty while it is not over them).
    QString pointerReadout() const;
    // Shows the values of the tick nearest to time t (s) under the charts and marks it.
    void showValuesAt(double t);
    // Redraws of the charts so far.
    int redrawCount() const { return m_redraws; }

signals:
    // At every look at the recording, 25 times a second while the window is shown.
    void looking();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The lowest and highest value of a curve within one second, with their times.
    struct Extremes {
        double tLow = 0, low = 0, tHigh = 0, high = 0;
    };
    // The kept ticks of one body between two changes of body, as curves: every tick, and
    // thinned to the extremes of each whole second for long views.
    struct Stretch {
        int body = -1;
        std::string bodyName;
        std::int64_t firstTick = 0; // 1, number of the first tick in the curves
        std::int64_t fedTo = 0;     // 1, number one past the last tick in the curves
        std::array<QCPGraph*, presentation::QuantityCount> graphs{};
        std::array<QSharedPointer<QCPGraphDataContainer>, presentation::QuantityCount> every;
        std::array<QSharedPointer<QCPGraphDataContainer>, presentation::QuantityCount> thinned;
        std::array<Extremes, presentation::QuantityCount> open{}; // of the second not yet thinned
        double openSecond = -1;                                   // s, start of that second
        bool showsThinned = false;
    };

    // Takes in the ticks recorded since the last call; true when anything changed.
    bool takeIn();
    Stretch makeStretch(const lesson::BodySegment& segment, std::int64_t firstTick);
    void dropStretch(Stretch& stretch);
    void updateBounceMarks();
    // true when a legend changed.
    bool fillLegends();
    // The time range the view shows now.
    std::pair<double, double> viewRange() const;
    // Sets the time axes and the value axes and redraws.
    void draw();
    void setTimeRange(double t0, double t1);
    void fitValueAxes();
    // Each curve drawn from every tick or from the thinned ones, as the time shown needs.
    void chooseDetail();
    void applyLocale();
    void arrangeFor(int width);
    // Draws the heading, the charts and the bounce log into `size` (logical pixels).
    void paintPage(QCPPainter& painter, QSize size);
    // The logical size a page with the charts at their size on the screen takes.
    QSize pageSize() const;
    void updateViewButtons();
    // The bounce log as the table shows it, for the printed page.
    TPrintedTable printedLog() const;

    const lesson::Recording& m_recording;
    QTimer m_timer;
    QLocale m_locale;
    View m_view = View::Follow;
    int m_redraws = 0;
    std::uint64_t m_takenRevision = ~std::uint64_t{0};
    std::uint64_t m_takenCuts = 0; // the recording's cuts() when last taken in
    std::vector<Stretch> m_stretches;
    double m_lastTime = 0; // s, time of the newest tick taken in
    double m_drawnTo = -1; // s, the newest tick's time at the last redraw
    bool m_dirty = true;   // something changed that the charts do not show yet
    bool m_settingRange = false;
    bool m_plotted = false;        // the whole plot has been drawn once
    std::size_t m_marksTaken = 0;  // bounce marks in the chart
    std::int64_t m_oldestMark = 0; // 1, tick number of the oldest of them

    QCustomPlot* m_plot = nullptr;
    std::array<QCPAxisRect*, 3> m_rects{};
    std::array<QCPLegend*, 3> m_legends{};
    std::array<QCPItemStraightLine*, 3> m_cursor{};
    QCPGraph* m_bounces = nullptr;
    QLabel* m_readout = nullptr;
    TBounceLogView* m_log = nullptr;
    QBoxLayout* m_top = nullptr;
    QBoxLayout* m_commands = nullptr;
    QPushButton* m_follow = nullptr;
    QPushButton* m_showAll = nullptr;
    std::vector<QRectF> m_printedPlotAreas;
};

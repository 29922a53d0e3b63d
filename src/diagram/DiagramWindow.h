// The diagram window: height, velocity and energies of the recorded run on one shared time
// axis, with the bounces marked, and the bounce log of the current series beside them.
//
// It follows the running simulation (the last 20 s, the time axis moving on in whole seconds)
// or shows the whole recording, and redraws from a timer, at most 25 times a second and only
// when the recording changed: the simulation's tick never waits for a chart.
#pragma once

#include "Decimate.h"
#include "Recording.h"

#include <QList>
#include <QLocale>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <vector>

class QAbstractButton;
class QAction;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QScatterSeries;
class QTableWidget;
class QValueAxis;

class TDiagramWindow : public QWidget {
    Q_OBJECT

public:
    // A top-level window reading `recording`, which must outlive it. `saveData` and
    // `clearData` are the main window's actions, offered here as buttons as well. Closing it
    // alone never ends the program.
    TDiagramWindow(const lesson::Recording& recording, QAction* saveData, QAction* clearData);
    ~TDiagramWindow() override;

    // The window's size where the screen has room for it.
    static constexpr QSize DesignedSize{1040, 760};
    // Room left on the screen for the window manager's frame and title bar, which the
    // window's own size does not include.
    static constexpr QSize FrameAllowance{16, 48};
    // Sizes the window to fit in `available` (the work area of a screen) with room for its
    // frame, never below its least size, and places it inside: a school projector may show
    // no more than 1024 × 768.
    void fitInto(const QRect& available);

    // The time span followed while the whole recording is not asked for.
    static constexpr double FollowSeconds = 20.0;
    // The time between two redraws while the run goes on, each of one chart in turn: 25 a
    // second at most for the window, so each chart follows the ball 8 or 9 times a second,
    // smoothly enough, and the ticking window keeps most of the processor.
    static constexpr int RefreshIntervalMs = 40;
    // While following, one thinned column of points per this many pixels.
    static constexpr int FollowPixelsPerColumn = 4;

    // Redraws the next chart in turn that has not yet drawn the recording as it stands (the
    // timer calls this every RefreshIntervalMs).
    void refresh();
    // Redraws all three charts and the bounce log now, whatever changed.
    void redraw();

    bool showsAll() const;
    void setShowAll(bool all);

    // The three charts and the bounce log as a picture, and writing it as a PNG file through
    // the save question; false after Cancel or a failure, which has been reported.
    QImage chartsImage();
    bool saveImage();
    // Puts the bounce log as tab-separated text on the clipboard.
    void copyBounceLog();

    // For tests and the accessibility of the window.
    QChart* chart(int index) const;
    QTableWidget* bounceTable() const { return m_table; }
    // The names in the legend above chart `index`, in order.
    QStringList legendNames(int index) const;
    // Redraws so far, of one chart or of all.
    int redrawCount() const { return m_redraws; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Curve {
        std::size_t segment = 0;
        lesson::Quantity quantity;
        QLineSeries* series = nullptr;
        bool inLegend = true;
    };
    struct Plot {
        QChart* chart = nullptr;
        QChartView* view = nullptr;
        QValueAxis* x = nullptr;
        QValueAxis* y = nullptr;
        std::vector<Curve> curves;
        QScatterSeries* bounces = nullptr;
        QLabel* legend = nullptr;
        QStringList legendNames;
        bool drawn = false;
        std::uint64_t drawnRevision = 0; // of the recording when last drawn
    };

    Plot makePlot(const QString& yTitle, bool timeTitle);
    void rebuildCurves();
    // Redraws chart `only` (0 to 2; the bounce marks and the log with chart 0), or all for -1.
    void draw(int only);
    void addCurve(Plot& plot, std::size_t segment, lesson::Quantity quantity, const QString& name,
                  QColor colour, bool inLegend);
    // Index range of the kept ticks of [first, last) whose time lies in [t0, t1], widened by
    // one tick on each side so the curve runs to the chart's edges.
    std::pair<std::size_t, std::size_t> ticksWithin(std::size_t first, std::size_t last, double t0,
                                                    double t1) const;
    void fillTable();
    void alignPlots();
    static void fitValueAxis(QValueAxis& axis, double low, double high);
    // The smallest of 1, 2 or 5 times a power of ten that is at least `least` (> 0).
    static double roundStep(double least);
    void fillLegends();
    void applyLocale();
    int plotColumns() const;

    const lesson::Recording& m_recording;
    QTimer m_timer;
    int m_nextPlot = 0;                     // the chart the timer redraws next
    std::vector<std::string> m_bodiesBuilt; // segments the curves were made for
    bool m_builtOnce = false;
    int m_redraws = 0;
    QLocale m_locale;

    Plot m_plots[3];
    QWidget* m_chartsArea = nullptr;
    QPushButton* m_showAll = nullptr;
    QTableWidget* m_table = nullptr;
};

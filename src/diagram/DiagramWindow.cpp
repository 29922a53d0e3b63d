/*
 * Draws three stacked charts of a recording, with a bounce log beside or below them, and keeps
 * them current while the window is shown. A timer drives the path: refresh() lets takeIn() copy
 * new ticks into the curves, then decides by the current view whether enough has changed to call
 * draw(), which sets the time range, picks the curves' detail, fits the value axes, fills the
 * legends and repaints. takeIn() has to come before draw(), because the axes and legends are read
 * off the curves it feeds. The view is Follow, All or Chosen; a drag or wheel turn on a time axis
 * makes it Chosen. The picture and the print start with redraw(), so that charts, heading and log
 * show the same moment.
 */
#include "DiagramWindow.h"

#include "Accessibility.h"
#include "BounceLogView.h"
#include "DiagramLook.h"
#include "DiagramPrint.h"
#include "MeasurementColumns.h"
#include "SaveQuestion.h"
#include "TextOf.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using presentation::Quantity;
using texts::Text;

// The chart each quantity is drawn in, top to bottom.
int chartOf(Quantity quantity) {
    return static_cast<int>(presentation::ChartOf(quantity));
}

QString fixed(const QLocale& locale, double value, int decimals) {
    return locale.toString(value, 'f', decimals);
}

// The smallest of 1, 2 or 5 times a power of ten that is at least `least` (> 0).
double roundStep(double least) {
    // For 0.37 the magnitude is 0.1 and the mantissa 3.7, which gives 5 times 0.1 = 0.5. A
    // mantissa above 5 goes to 10, the next power: 0.78 gives 1. Zero has no logarithm, hence the
    // demand that `least` is positive.
    const double magnitude = std::pow(10.0, std::floor(std::log10(least)));
    const double mantissa = least / magnitude;
    return magnitude * (mantissa <= 1 ? 1 : mantissa <= 2 ? 2 : mantissa <= 5 ? 5 : 10);
}

} // namespace

// `saveData` and `clearData` must exist, since their texts are read at once; `pause` may be null,
// and then no pause button is made. The recording is held from here on and read at each look, so
// it has to outlive the window. The timer gets its interval here but is started by showEvent().
TDiagramWindow::TDiagramWindow(const lesson::Recording& recording, QAction* saveData,
                               QAction* clearData, QAction* pause)
    : QWidget(nullptr, Qt::Window), m_recording(recording) {
    setObjectName(QStringLiteral("DiagramWindow"));
    // The main window alone decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(qText(Text::DiagramWindowTitle));
    resize(DesignedSize);

    m_plot = new QCustomPlot(this);
    m_plot->setObjectName(QStringLiteral("charts"));
    // A reader cannot see the curves: it gets what they show, the latest values and the
    // bounces so far, worked out when asked.
    Accessibility::MakeLive(m_plot, QAccessible::Graphic, qText(Text::DiagramChartsName),
                            [this] { return chartsDescription(); });
    m_plot->setMinimumSize(300, 360);
    // One widget, three charts stacked, each with its legend above it; the three share the
    // left and right margins, so their time axes line up whatever the width of the labels.
    m_plot->plotLayout()->clear();
    m_plot->plotLayout()->setRowSpacing(0);
    auto* margins = new QCPMarginGroup(m_plot);
    // Legend and chart alternate down the grid: chart i has its legend in row 2i and its axes in
    // row 2i + 1, so the last chart uses rows 4 and 5. The stretch factors further down count on
    // the same numbering.
    for (int i = 0; i < 3; ++i) {
        auto* legend = new QCPLegend;
        m_plot->plotLayout()->addElement(2 * i, 0, legend);
        // The layer is looked up by name in the plot, which the legend belongs to only once it has
        // been added to the layout; this call must stay after addElement().
        legend->setLayer(QStringLiteral("legend"));
        legend->setBorderPen(Qt::NoPen);
        legend->setBrush(Qt::NoBrush);
        legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
        // With columns filled first, the wrap is the number of entries in a row. In the last chart
        // a body can add several entries, so its rows break after three: seven entries would stand
        // as 3, 3 and 1.
        legend->setWrap(i == 2 ? 3 : 6);
        legend->setIconSize(18, 10);
        legend->setMargins(QMargins(4, 0, 4, 0));
        legend->setSelectableParts(QCPLegend::spNone);
        m_legends[static_cast<std::size_t>(i)] = legend;

        auto* rect = new QCPAxisRect(m_plot);
        m_plot->plotLayout()->addElement(2 * i + 1, 0, rect);
        rect->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
        rect->axis(QCPAxis::atLeft)
            ->setLabel(diagramlook::axisLabel(static_cast<presentation::Chart>(i)));
        if (i == 2) {
            rect->axis(QCPAxis::atBottom)
                ->setLabel(diagramlook::fromView(presentation::TimeAxisTitle()));
        }
        // Wheel and drag move the time only: every chart shows the same stretch of time.
        rect->setRangeDrag(Qt::Horizontal);
        rect->setRangeZoom(Qt::Horizontal);
        QCPAxis* time = rect->axis(QCPAxis::atBottom);
        connect(time, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
                [this, i](const QCPRange& range) {
                    // The signal comes for a range set by code as well as for one moved by the
                    // user. The flag tells them apart: without it, setTimeRange() would turn the
                    // view to Chosen at each redraw, and the loop below would call this handler
                    // again for the other two charts.
                    if (m_settingRange) {
                        return;
                    }
                    // The user moved the time axis: the view is theirs until "Följ" or
                    // "Visa allt", and the other charts go along.
                    m_settingRange = true;
                    for (int j = 0; j < 3; ++j) {
                        if (j != i) {
                            chart(j)->axis(QCPAxis::atBottom)->setRange(range);
                        }
                    }
                    m_settingRange = false;
                    if (m_view != View::Chosen) {
                        m_view = View::Chosen;
                        updateViewButtons();
                    }
                    // The detail comes first, as the value axes are fitted to the data the curves
                    // hold at that moment. No repaint is asked for here: QCustomPlot repaints by
                    // itself after a drag or a wheel turn.
                    chooseDetail();
                    fitValueAxes();
                    fillLegends();
                });
        auto* cursor = new QCPItemStraightLine(m_plot);
        cursor->setClipAxisRect(rect);
        // The item is an endless line through two points, given in this chart's own time and value
        // coordinates and clipped to its axis rectangle. showValuesAt() gives both points the same
        // time, which makes the line upright.
        cursor->point1->setAxes(time, rect->axis(QCPAxis::atLeft));
        cursor->point2->setAxes(time, rect->axis(QCPAxis::atLeft));
        cursor->setPen(diagramlook::cursorPen());
        cursor->setVisible(false);
        m_cursor[static_cast<std::size_t>(i)] = cursor;
        m_rects[static_cast<std::size_t>(i)] = rect;
    }
    for (int i = 0; i < 3; ++i) {
        // The rows share spare height by these factors, which must be above zero. At 0.001 against
        // 1 a legend row stays about as high as its entries need, and the three charts divide the
        // rest equally.
        m_plot->plotLayout()->setRowStretchFactor(2 * i, 0.001);
        m_plot->plotLayout()->setRowStretchFactor(2 * i + 1, 1);
    }
    // The drag and zoom directions set on the axis rectangles have no effect until the plot as a
    // whole allows these interactions.
    m_plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    m_plot->setNoAntialiasingOnDrag(true);
    m_plot->setNotAntialiasedElements(QCP::aeAll);
    m_plot->setAntialiasedElements(QCP::aeAxes | QCP::aeLegend | QCP::aeItems);

    m_bounces =
        m_plot->addGraph(chart(0)->axis(QCPAxis::atBottom), chart(0)->axis(QCPAxis::atLeft));
    m_bounces->setName(diagramlook::fromView(presentation::BounceMarkName()));
    // The bounces are a graph without a connecting line, drawn as discs alone; updateBounceMarks()
    // supplies the points.
    m_bounces->setLineStyle(QCPGraph::lsNone);
    m_bounces->setScatterStyle(QCPScatterStyle(
        QCPScatterStyle::ssDisc, diagramlook::colour(presentation::BounceMarkEdge),
        diagramlook::colour(presentation::BounceMarkFill), presentation::BounceMarkDiameter));
    m_bounces->removeFromLegend();
    // The marks on a layer of their own above the curves, which come and go with the bodies.
    m_plot->addLayer(QStringLiteral("marks"), m_plot->layer(QStringLiteral("main")),
                     QCustomPlot::limAbove);
    m_bounces->setLayer(QStringLiteral("marks"));
    // The curves and the marks on paint buffers of their own: while following, mostly only
    // they change, and only they are drawn again; axes, grid and legends when they change.
    m_plot->layer(QStringLiteral("main"))->setMode(QCPLayer::lmBuffered);
    m_plot->layer(QStringLiteral("marks"))->setMode(QCPLayer::lmBuffered);

    // The values at the pointer, read off the curves.
    m_readout = new QLabel(this);
    m_readout->setObjectName(QStringLiteral("pointerReadout"));
    m_readout->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_readout->setWordWrap(true);
    m_readout->setText(qText(Text::DiagramPointerHint));
    connect(m_plot, &QCustomPlot::mouseMove, this, [this](QMouseEvent* event) {
        // The first chart's edges and time axis serve for the pointer over any of the three,
        // because the charts share their side margins and their time range. Outside those edges
        // the last values stay on show.
        const QCPAxisRect* rect = chart(0);
        if (event->position().x() >= rect->left() && event->position().x() <= rect->right()) {
            showValuesAt(rect->axis(QCPAxis::atBottom)->pixelToCoord(event->position().x()));
        }
    });

    m_log = new TBounceLogView(recording, this);
    m_log->setMinimumWidth(300);

    // The commands under the charts.
    m_follow = new QPushButton(qText(Text::DiagramFollowButton), this);
    m_follow->setObjectName(QStringLiteral("btnFollow"));
    m_follow->setToolTip(QString::fromStdString(presentation::FollowTip()));
    m_follow->setCheckable(true);
    connect(m_follow, &QPushButton::clicked, this, [this] { setView(View::Follow); });
    m_showAll = new QPushButton(qText(Text::DiagramShowAllButton), this);
    m_showAll->setObjectName(QStringLiteral("btnShowAll"));
    m_showAll->setCheckable(true);
    // A second click on the checked button goes back to following, whereas a click on the follow
    // button asks for Follow whatever its state.
    connect(m_showAll, &QPushButton::clicked, this,
            [this](bool on) { setView(on ? View::All : View::Follow); });
    auto* printButton = new QPushButton(qText(Text::DiagramPrintButton), this);
    printButton->setObjectName(QStringLiteral("btnPrint"));
    printButton->setToolTip(qText(Text::DiagramPrintTip));
    connect(printButton, &QPushButton::clicked, this, &TDiagramWindow::print);
    auto* printAction = new QAction(qText(Text::DiagramPrintButton), this);
    printAction->setObjectName(QStringLiteral("actPrint"));
    printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    printAction->setShortcutContext(Qt::WindowShortcut);
    connect(printAction, &QAction::triggered, this, &TDiagramWindow::print);
    addAction(printAction);
    auto* saveImageButton = new QPushButton(qText(Text::DiagramSaveImageButton), this);
    saveImageButton->setObjectName(QStringLiteral("btnSaveImage"));
    connect(saveImageButton, &QPushButton::clicked, this, &TDiagramWindow::saveImage);
    auto* saveDataButton = new QPushButton(saveData->text(), this);
    saveDataButton->setObjectName(QStringLiteral("btnSaveData"));
    // The button goes through the main window's action instead of doing the work itself, so that
    // the command has one implementation wherever it is chosen.
    connect(saveDataButton, &QPushButton::clicked, saveData, &QAction::trigger);
    auto* clearButton = new QPushButton(clearData->text(), this);
    clearButton->setObjectName(QStringLiteral("btnClearData"));
    connect(clearButton, &QPushButton::clicked, clearData, &QAction::trigger);
    // The main window's shortcuts work here too.
    addAction(saveData);

    auto* views = new QHBoxLayout;
    if (pause) {
        auto* pauseButton = new QPushButton(pause->text(), this);
        pauseButton->setObjectName(QStringLiteral("btnPause"));
        connect(pauseButton, &QPushButton::clicked, pause, &QAction::trigger);
        // The button copies the action's text at each change, as that text can differ between a
        // running and a paused program. With the button as the receiver, the connection ends when
        // the button is destroyed.
        connect(pause, &QAction::changed, pauseButton,
                [pauseButton, pause] { pauseButton->setText(pause->text()); });
        views->addWidget(pauseButton);
    }
    views->addWidget(m_follow);
    views->addWidget(m_showAll);
    views->addStretch(1);
    views->addWidget(printButton);
    auto* files = new QHBoxLayout;
    files->addWidget(saveImageButton);
    files->addWidget(saveDataButton);
    files->addWidget(clearButton);
    // Kept as a member, like the layout of charts and log, because arrangeFor() turns both between
    // side by side and stacked.
    m_commands = new QBoxLayout(QBoxLayout::LeftToRight);
    m_commands->addLayout(views, 1);
    m_commands->addLayout(files);

    auto* chartsColumn = new QVBoxLayout;
    chartsColumn->addWidget(m_plot, 1);
    chartsColumn->addWidget(m_readout);
    m_top = new QBoxLayout(QBoxLayout::LeftToRight);
    m_top->addLayout(chartsColumn, 3);
    m_top->addWidget(m_log, 0);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_top, 1);
    layout->addLayout(m_commands);
    // Needs both turnable layouts and the log view, so it comes after they are made. The width is
    // that of the designed size set at the top.
    arrangeFor(width());

    m_timer.setInterval(RefreshIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TDiagramWindow::refresh);
    // Sets the number format on the plot and on the log view, so both must exist by now.
    applyLocale();
    updateViewButtons();
}

TDiagramWindow::~TDiagramWindow() = default;

QTableWidget* TDiagramWindow::bounceTable() const {
    return m_log->table();
}

// The curves come stretch by stretch in the order the bodies came, and within a stretch by
// quantity. The pointers belong to the plot and last until their stretch is dropped.
std::vector<QCPGraph*> TDiagramWindow::curves(int index) const {
    std::vector<QCPGraph*> result;
    for (const Stretch& stretch : m_stretches) {
        for (std::size_t q = 0; q < presentation::QuantityCount; ++q) {
            if (chartOf(static_cast<Quantity>(q)) == index) {
                result.push_back(stretch.graphs[q]);
            }
        }
    }
    return result;
}

// Adds one graph per quantity for a stretch of one body, still without points; takeIn() feeds
// them. Ticks are counted over the whole recording, and `fedTo` is the number after the last tick
// held, so `fedTo` equal to `firstTick` means an empty stretch.
TDiagramWindow::Stretch TDiagramWindow::makeStretch(const lesson::BodySegment& segment,
                                                    std::int64_t firstTick) {
    Stretch stretch;
    stretch.body = segment.body;
    stretch.bodyName = segment.bodyName;
    stretch.firstTick = firstTick;
    stretch.fedTo = firstTick;
    for (std::size_t q = 0; q < presentation::QuantityCount; ++q) {
        const auto quantity = static_cast<Quantity>(q);
        QCPAxisRect* rect = chart(chartOf(quantity));
        QCPGraph* graph =
            m_plot->addGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
        graph->setPen(diagramlook::curvePen(segment.body, quantity));
        graph->setName(QString::fromStdString(presentation::CurveName(quantity, segment.bodyName)));
        graph->removeFromLegend();
        // Curves hold every tick; while drawing, QCustomPlot thins what falls on one pixel
        // column to its extremes.
        graph->setAdaptiveSampling(true);
        stretch.graphs[q] = graph;
        // The graph's own container is shared here, not copied. That keeps the full data alive
        // while chooseDetail() has the graph show the thinned container, and lets takeIn() add to
        // both whichever is shown.
        stretch.every[q] = graph->data();
        stretch.thinned[q] = QSharedPointer<QCPGraphDataContainer>::create();
    }
    return stretch;
}

// Removing a graph from the plot also deletes it, so the pointers are cleared at once. Copies of
// the stretch hold the same pointers, which is why takeIn() calls this for stretches that no
// segment has taken over.
void TDiagramWindow::dropStretch(Stretch& stretch) {
    for (QCPGraph*& graph : stretch.graphs) {
        m_plot->removeGraph(graph);
        graph = nullptr;
    }
}

// Brings the curves, the bounce marks and the log up to the recording and tells whether there was
// anything new. The work follows the number of new ticks, not the length of the run: a stretch
// already made is matched to its segment and gets just the ticks it lacks.
bool TDiagramWindow::takeIn() {
    const std::uint64_t revision = m_recording.revision();
    if (revision == m_takenRevision) {
        return false;
    }
    m_takenRevision = revision;
    // "Fortsätt härifrån" dropped the ticks after the one shown: the curves are made again
    // from what is kept.
    if (m_recording.cuts() != m_takenCuts) {
        for (Stretch& old : m_stretches) {
            dropStretch(old);
        }
        m_stretches.clear();
    }
    m_takenCuts = m_recording.cuts();
    const std::int64_t first = m_recording.firstTick();
    const std::vector<lesson::BodySegment> segments = m_recording.bodySegments();

    // Each body stretch of the recording continues the curves made for it, if any: the same
    // body, beginning inside what the curves hold (older ticks may have been dropped from a
    // full recording). A stretch that begins where the curves end began after "Rensa".
    std::vector<Stretch> kept;
    kept.reserve(segments.size());
    std::vector<bool> used(m_stretches.size(), false);
    for (const lesson::BodySegment& segment : segments) {
        // Positions in the recording shift when old ticks are dropped, so they are turned into
        // running tick numbers that stay the same. With a first tick of 1000, a segment from
        // position 20 up to 50 covers ticks 1020 to 1049; the end is not included.
        const std::int64_t begin = first + static_cast<std::int64_t>(segment.first);
        const std::int64_t end = first + static_cast<std::int64_t>(segment.last);
        Stretch* match = nullptr;
        for (std::size_t k = 0; k < m_stretches.size() && !match; ++k) {
            Stretch& old = m_stretches[k];
            // Curves holding ticks 100 to 499 have `fedTo` 500: a segment beginning at 300
            // continues them, one beginning at 500 does not. The last condition lets a stretch
            // that has no ticks yet be matched to its own segment, which begins exactly where the
            // stretch does.
            const bool inside =
                old.firstTick <= begin &&
                (begin < old.fedTo || (begin == old.fedTo && old.firstTick == old.fedTo));
            if (!used[k] && old.body == segment.body && old.bodyName == segment.bodyName &&
                inside) {
                // A stretch can be taken once, so two segments of the same body never share
                // graphs. Those left unmarked are dropped after the loop.
                used[k] = true;
                match = &old;
            }
        }
        Stretch stretch = match ? *match : makeStretch(segment, begin);
        // The segment now begins later than the curves, so their oldest points go. Points are
        // removed by time, hence the look at the segment's first tick, which exists only if the
        // segment is not empty.
        if (stretch.firstTick < begin && segment.first < segment.last) {
            const double from = static_cast<double>(m_recording.tick(segment.first).t);
            for (std::size_t q = 0; q < presentation::QuantityCount; ++q) {
                stretch.every[q]->removeBefore(from);
                stretch.thinned[q]->removeBefore(from);
            }
            stretch.firstTick = begin;
        }
        // Starts at the first tick not fed so far. With 500 ticks in the curves and 512 in the
        // recording, twelve are read; after a look that finds no new ticks in this segment, the
        // block below is skipped.
        const std::int64_t from = std::max(stretch.fedTo, begin);
        if (from < end) {
            std::array<QVector<QCPGraphData>, presentation::QuantityCount> points;
            std::array<QVector<QCPGraphData>, presentation::QuantityCount> thinned;
            for (auto& list : points) {
                list.reserve(static_cast<qsizetype>(end - from));
            }
            for (std::int64_t n = from; n < end; ++n) {
                const lesson::PlotValues values =
                    m_recording.plotValues(static_cast<std::size_t>(n - first));
                // The start of the slice of time this tick falls in: with slices of one second,
                // 12.34 gives 12. A tick whose start differs from the open slice's closes that
                // slice. A negative `openSecond` means that no slice has been opened yet.
                const double second = std::floor(values.t / ThinnedSeconds) * ThinnedSeconds;
                const bool newSecond = second != stretch.openSecond;
                for (std::size_t q = 0; q < presentation::QuantityCount; ++q) {
                    const double value = presentation::ValueOf(values, static_cast<Quantity>(q));
                    points[q].append(QCPGraphData(values.t, value));
                    // A second's extremes, in the order they came, once the second is over.
                    Extremes& open = stretch.open[q];
                    if (newSecond) {
                        if (stretch.openSecond >= 0) {
                            // The container is kept in time order, so the earlier extreme goes
                            // first. A low of 0.2 at 3.7 s and a high of 1.5 at 3.1 s become (3.1,
                            // 1.5) and then (3.7, 0.2). If both fell on the same tick, one point
                            // is enough.
                            const bool lowFirst = open.tLow <= open.tHigh;
                            thinned[q].append(QCPGraphData(lowFirst ? open.tLow : open.tHigh,
                                                           lowFirst ? open.low : open.high));
                            if (open.tLow != open.tHigh) {
                                thinned[q].append(QCPGraphData(lowFirst ? open.tHigh : open.tLow,
                                                               lowFirst ? open.high : open.low));
                            }
                        }
                        // The new slice starts with this value as both its lowest and its highest.
                        // Its extremes reach the thinned curve when the next slice begins, so that
                        // curve ends a little before the newest tick.
                        open = {values.t, value, values.t, value};
                    } else if (value < open.low) {
                        open.low = value;
                        open.tLow = values.t;
                    } else if (value > open.high) {
                        open.high = value;
                        open.tHigh = values.t;
                    }
                }
                // Set after the loop over the quantities: each of them must still see whether a
                // slice was open before this tick. Set earlier, the first tick of a stretch would
                // make the later quantities write out extremes that were never measured.
                stretch.openSecond = second;
                m_lastTime = values.t;
            }
            for (std::size_t q = 0; q < presentation::QuantityCount; ++q) {
                // The `true` promises points already sorted by time, which spares a sort. It holds
                // because the ticks are read in order and a slice's extremes were put in order
                // above.
                stretch.every[q]->add(points[q], true);
                stretch.thinned[q]->add(thinned[q], true);
            }
        }
        stretch.fedTo = std::max(stretch.fedTo, end);
        kept.push_back(stretch);
    }
    for (std::size_t k = 0; k < m_stretches.size(); ++k) {
        if (!used[k]) {
            dropStretch(m_stretches[k]);
        }
    }
    m_stretches = std::move(kept);
    if (m_recording.empty()) {
        // Going back to zero makes the last time smaller than the time drawn to, which refresh()
        // takes as a sign that the run was emptied and must be drawn again.
        m_lastTime = 0;
    }
    updateBounceMarks();
    m_log->refresh();
    // Stays set until draw() runs. If refresh() decides that the new ticks are too few to show,
    // the next turn of the timer considers them again even when the recording has not changed
    // since.
    m_dirty = true;
    return true;
}

void TDiagramWindow::updateBounceMarks() {
    const std::vector<std::size_t> marks = m_recording.bounceMarks();
    // Marks come with a bounce and go with old ticks or a clear: most looks find them as they
    // were, and the chart keeps its points.
    const std::int64_t first = m_recording.firstTick();
    // The oldest mark is compared by its running tick number, not its position. When a full
    // recording loses one bounce and gains another, the count is the same but the oldest differs,
    // and the points are made again.
    const std::int64_t oldest =
        marks.empty() ? 0 : first + static_cast<std::int64_t>(marks.front());
    if (marks.size() == m_marksTaken && oldest == m_oldestMark) {
        return;
    }
    QVector<QCPGraphData> points;
    points.reserve(static_cast<qsizetype>(marks.size()));
    for (const std::size_t index : marks) {
        const lesson::PlotValues values = m_recording.plotValues(index);
        points.append(QCPGraphData(values.t, values.h));
    }
    m_bounces->data()->set(points, true);
    m_marksTaken = marks.size();
    m_oldestMark = oldest;
}

// The range for the views that move by themselves; draw() leaves it out for a chosen stretch. The
// first time is that of the oldest tick still kept, so the left edge can move on once a full
// recording drops ticks.
std::pair<double, double> TDiagramWindow::viewRange() const {
    if (m_recording.empty()) {
        const presentation::TimeRange range = presentation::EmptyRange();
        return {range.from, range.to};
    }
    const double first = static_cast<double>(m_recording.tick(0).t);
    const presentation::TimeRange range = m_view == View::All
                                              ? presentation::WholeRange(first, m_lastTime)
                                              : presentation::FollowRange(first, m_lastTime);
    return {range.from, range.to};
}

void TDiagramWindow::setTimeRange(double t0, double t1) {
    // The axes report their change during setRange() itself, so a flag raised around the loop
    // covers the three signals.
    m_settingRange = true;
    for (QCPAxisRect* rect : m_rects) {
        rect->axis(QCPAxis::atBottom)->setRange(t0, t1);
    }
    m_settingRange = false;
}

void TDiagramWindow::refresh() {
    // Sent before the recording is read, so that whatever a directly connected receiver adds to it
    // is taken in by this same look.
    emit looking();
    if (!takeIn() && !m_dirty) {
        return;
    }
    const QCPRange shown = chart(0)->axis(QCPAxis::atBottom)->range();
    // The simulated time that one pixel column covers: 20 s over 400 pixels gives 0.05 s. The
    // lower limit on the width keeps the division sound before the chart has been laid out.
    const double column = shown.size() / std::max(chart(0)->width(), 100);
    switch (m_view) {
    case View::Follow:
        // The curves grow by a few pixels a redraw, 12 times a second: as smooth to the eye
        // as 25, at half the cost to the ticking window beside.
        if (m_lastTime >= m_drawnTo &&
            m_lastTime - m_drawnTo < std::max(column, FollowStepSeconds) && m_drawnTo >= 0) {
            // The ticks are already in the curves, they are just not painted yet; they show once
            // enough time has built up. A time that has gone back, or a negative `m_drawnTo`, does
            // not end up here and is drawn at once.
            return;
        }
        break;
    case View::All:
        // A whole-hour view moves on when a pixel column has filled, not with every tick.
        // Older ticks leave a full recording at the same pace as new ones come.
        if (m_recording.empty() || m_lastTime - m_drawnTo >= column || m_lastTime < m_drawnTo ||
            std::abs(static_cast<double>(m_recording.tick(0).t) - shown.lower) >= column) {
            break;
        }
        return;
    case View::Chosen:
        // New ticks beyond the chosen stretch change nothing shown.
        if (m_drawnTo >= shown.upper && m_lastTime >= m_drawnTo) {
            return;
        }
        break;
    }
    draw();
}

// Draws whether or not anything is new, for callers that cannot wait for the timer: showing the
// window, a change of view or locale, the picture and the print.
void TDiagramWindow::redraw() {
    takeIn();
    draw();
}

void TDiagramWindow::draw() {
    ++m_redraws;
    m_dirty = false;
    m_drawnTo = m_lastTime;
    const auto ranges = [this] {
        // The shared time range first, then the value range of each chart. Comparing them before
        // and after shows whether axes and grid need painting again.
        std::array<QCPRange, 4> r{chart(0)->axis(QCPAxis::atBottom)->range(), {}, {}, {}};
        for (int i = 0; i < 3; ++i) {
            r[static_cast<std::size_t>(i) + 1] = chart(i)->axis(QCPAxis::atLeft)->range();
        }
        return r;
    };
    const std::array<QCPRange, 4> before = ranges();
    if (m_view != View::Chosen) {
        const auto [t0, t1] = viewRange();
        setTimeRange(t0, t1);
    }
    // The order matters: the detail depends on the time range just set, the value axes on the data
    // that detail selects within this range, and the legends on which curves lie in it.
    chooseDetail();
    fitValueAxes();
    const bool legendsChanged = fillLegends();
    if (ranges() == before && !legendsChanged && m_plotted) {
        // Only the curves grew: their layers are drawn again, the rest is kept.
        m_plot->layer(QStringLiteral("main"))->replot();
        m_plot->layer(QStringLiteral("marks"))->replot();
        return;
    }
    m_plotted = true;
    // Queued, so several requests before the event loop runs again cost one repaint. The new
    // picture is therefore not on the screen yet when this returns.
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

void TDiagramWindow::chooseDetail() {
    const double secondsPerPixel =
        chart(0)->axis(QCPAxis::atBottom)->range().size() / std::max(chart(0)->width(), 1);
    // Thinned curves serve once a pixel column covers at least a whole slice. With slices of one
    // second, an hour over 800 pixels is 4.5 s a column and is shown thinned; a minute is 0.075 s
    // a column and shows each tick.
    const bool thin = secondsPerPixel >= ThinnedSeconds;
    for (Stretch& stretch : m_stretches) {
        if (stretch.showsThinned != thin) {
            stretch.showsThinned = thin;
            for (std::size_t q = 0; q < presentation::QuantityCount; ++q) {
                // Swaps which shared container the graph reads, without copying points. Points
                // that takeIn() adds later to the container on show appear in the graph directly.
                stretch.graphs[q]->setData(thin ? stretch.thinned[q] : stretch.every[q]);
            }
        }
    }
}

void TDiagramWindow::fitValueAxes() {
    const QCPRange time = chart(0)->axis(QCPAxis::atBottom)->range();
    for (int i = 0; i < 3; ++i) {
        // Starting with the limits the wrong way round, the first range found replaces both. If no
        // curve has a point in the time shown they stay that way, and the test after the loop
        // falls back on 0 to 1.
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        for (QCPGraph* graph : curves(i)) {
            bool found = false;
            const QCPRange range = graph->getValueRange(found, QCP::sdBoth, time);
            if (found) {
                low = std::min(low, range.lower);
                high = std::max(high, range.upper);
            }
        }
        QCPAxis* axis = chart(i)->axis(QCPAxis::atLeft);
        if (!(low <= high)) {
            low = 0;
            high = 1;
        }
        // The range stays while it holds the values and they fill more than a third of it,
        // so that the scale does not twitch with every redraw.
        const QCPRange now = axis->range();
        // On an axis from 0 to 10, values from 1 to 5 leave it as it is (4 × 3 is more than 10),
        // while values from 1 to 4 make it fit anew (3 × 3 is not).
        if (low >= now.lower && high <= now.upper && (high - low) * 3 > now.size()) {
            continue;
        }
        // A still ball's curve is flat: a small span around it rather than its jitter
        // blown up to fill the chart.
        const double least = std::max(std::abs(high), std::abs(low)) * 1e-3 + 1e-9;
        // Zero to zero becomes -0.5 to 0.5, a flat 20 becomes 19.5 to 20.5, and a flat 1000 about
        // 999 to 1001. This also keeps the span above zero, which roundStep() below requires.
        if (high - low < least) {
            const double middle = (high + low) / 2;
            low = middle - std::max(least, 0.5);
            high = middle + std::max(least, 0.5);
        }
        // The limits go outward to whole steps of about a fifth of the span. Values from 0.3 to
        // 4.2 give 0.78, rounded up to a step of 1, and an axis from 0 to 5.
        const double step = roundStep((high - low) / 5);
        axis->setRange(std::floor(low / step) * step, std::ceil(high / step) * step);
    }
}

// Rebuilds a legend only if its entries would differ, and returns whether any was rebuilt; draw()
// then knows that repainting the curves alone is not enough.
bool TDiagramWindow::fillLegends() {
    bool changed = false;
    // One entry per body whose curves lie in the time shown (per body and energy in the
    // energy chart), in the order the bodies came; the bounces when any is shown.
    const QCPRange time = chart(0)->axis(QCPAxis::atBottom)->range();
    for (int i = 0; i < 3; ++i) {
        QCPLegend* legend = m_legends[static_cast<std::size_t>(i)];
        std::vector<QCPGraph*> wanted;
        std::vector<std::string> named;
        for (const Stretch& stretch : m_stretches) {
            // One quantity is enough to tell when a stretch has points, since its curves are fed
            // from the same ticks.
            QCPGraph* height = stretch.graphs[0];
            bool found = false;
            const QCPRange keys = height->getKeyRange(found);
            const bool shown = found && keys.upper >= time.lower && keys.lower <= time.upper;
            // The newest stretch gets its entry even while it has no points or lies outside the
            // time shown, so the current body is always named.
            const bool last = &stretch == &m_stretches.back();
            if ((!shown && !last) ||
                std::find(named.begin(), named.end(), stretch.bodyName) != named.end()) {
                continue;
            }
            // A body that comes back later is not listed twice: the bodies A, B, A give the
            // entries A and B, and the entry uses the curves of the first stretch that qualifies.
            named.push_back(stretch.bodyName);
            for (std::size_t q = 0; q < presentation::QuantityCount; ++q) {
                if (chartOf(static_cast<Quantity>(q)) == i) {
                    wanted.push_back(stretch.graphs[q]);
                }
            }
        }
        if (i == 0 && !m_bounces->data()->isEmpty()) {
            wanted.push_back(m_bounces);
        }
        bool same = legend->itemCount() == static_cast<int>(wanted.size());
        for (int k = 0; same && k < legend->itemCount(); ++k) {
            auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(k));
            // Entries are compared by the graph they stand for, in order, so the same curves in
            // another order also count as a change.
            same = item && item->plottable() == wanted[static_cast<std::size_t>(k)];
        }
        if (same) {
            continue;
        }
        changed = true;
        legend->clearItems();
        for (QCPGraph* graph : wanted) {
            legend->addItem(new QCPPlottableLegendItem(legend, graph));
        }
    }
    return changed;
}

QStringList TDiagramWindow::legendNames(int index) const {
    QStringList names;
    const QCPLegend* legend = m_legends[static_cast<std::size_t>(index)];
    for (int k = 0; k < legend->itemCount(); ++k) {
        if (auto* item = qobject_cast<QCPPlottableLegendItem*>(legend->item(k))) {
            names << item->plottable()->name();
        }
    }
    return names;
}

void TDiagramWindow::showValuesAt(double t) {
    if (m_recording.empty()) {
        return;
    }
    // The values are those of the nearest recorded tick, not interpolated at the pointer, and the
    // cursor is put at that tick's time. With an empty recording there is no tick to find, so the
    // function has returned before this.
    const lesson::PlotValues v = m_recording.plotValues(presentation::NearestTick(m_recording, t));
    const auto values = presentation::PointerReadoutValues(v);
    QStringList parts;
    for (std::size_t k = 0; k < values.size(); ++k) {
        // Values and parts are paired by position: the two lists must keep the same order, or a
        // value would appear under another's text and number of decimals.
        const presentation::ReadoutPart& part = presentation::PointerReadoutParts[k];
        parts << qText(part.text).arg(fixed(m_locale, values[k], part.decimals));
    }
    m_readout->setText(parts.join(diagramlook::fromView(presentation::ReadoutGap)));
    for (QCPItemStraightLine* cursor : m_cursor) {
        cursor->point1->setCoords(v.t, 0);
        cursor->point2->setCoords(v.t, 1);
        cursor->setVisible(true);
    }
    m_plot->replot(QCustomPlot::rpQueuedReplot);
}

QString TDiagramWindow::pointerReadout() const {
    // The three cursors are shown and hidden together, so the first speaks for them. Before a
    // value has been read, or after a change of view, the label may hold the hint or old values,
    // and the answer is an empty text.
    return m_cursor[0]->visible() ? m_readout->text() : QString();
}

void TDiagramWindow::setView(View view) {
    if (view != m_view) {
        m_view = view;
        // Following shows the values' newest stretch; a cursor left from before would stand
        // somewhere else.
        for (QCPItemStraightLine* cursor : m_cursor) {
            cursor->setVisible(false);
        }
    }
    // Done for an unchanged view too: a click on a checkable button flips its mark by itself, so
    // pressing the follow button while following would otherwise leave it unchecked.
    updateViewButtons();
    redraw();
}

// A chosen stretch leaves both buttons unchecked. Setting the mark by code does not send
// clicked(), so this does not lead back into setView().
void TDiagramWindow::updateViewButtons() {
    m_follow->setChecked(m_view == View::Follow);
    m_showAll->setChecked(m_view == View::All);
}

void TDiagramWindow::applyLocale() {
    m_locale = QLocale();
    // "2,500" on an axis reads as two and a half where a comma is the decimal sign: whole
    // numbers go without group separators.
    m_locale.setNumberOptions(m_locale.numberOptions() | QLocale::OmitGroupSeparator);
    m_plot->setLocale(m_locale);
    m_log->setLocale(m_locale);
}

void TDiagramWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        applyLocale();
        redraw();
    }
    QWidget::changeEvent(event);
}

void TDiagramWindow::arrangeFor(int width) {
    const bool compact = width < CompactBelowWidth;
    const auto topDirection = compact ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Acts only when the width crosses the limit, so the other resize events cost nothing here.
    // The constructor builds the wide arrangement with the log's minimum width of 300, which is
    // why a window that starts wide needs no change.
    if (m_top->direction() != topDirection) {
        m_top->setDirection(topDirection);
        m_commands->setDirection(topDirection);
        // Under the charts the log takes what a few rows need; beside them, their height.
        m_log->setMaximumHeight(compact ? 170 : QWIDGETSIZE_MAX);
        m_log->setMinimumWidth(compact ? 0 : 300);
    }
}

void TDiagramWindow::resizeEvent(QResizeEvent* event) {
    arrangeFor(width());
    QWidget::resizeEvent(event);
}

void TDiagramWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TDiagramWindow::placeAt(const QRect& place) {
    // Arranged for the new width first, so that the resize meets the minimum size of the
    // arrangement that width calls for. The rectangle's size is the client area and its corner the
    // frame's, as resize() and move() take them.
    arrangeFor(place.width());
    resize(place.size());
    move(place.topLeft());
}

void TDiagramWindow::fitInto(const QRect& available) {
    const QSize room = available.size() - FrameAllowance;
    arrangeFor(std::min(room.width(), DesignedSize.width()));
    // The designed size is cut to the room there is, but the minimum size hint has the last word,
    // so on a very small screen the window can be larger than the room.
    resize(DesignedSize.boundedTo(room).expandedTo(minimumSizeHint()));
    // Kept where it is while its frame fits in the work area, else moved in, at worst to the
    // work area's top left.
    const QPoint corner(std::max(available.left(), std::min(x(), available.right() - width() -
                                                                     FrameAllowance.width())),
                        std::max(available.top(), std::min(y(), available.bottom() - height() -
                                                                    FrameAllowance.height())));
    // With a work area from 0 to 1919, a width of 1000 and 16 pixels allowed for the frame, the
    // furthest left edge is 903: a window at 1200 moves there, one at 300 stays.
    move(corner);
}

void TDiagramWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Nothing is taken in while the window is hidden, so it catches up here before the timer's
    // first turn.
    redraw();
    m_timer.start();
}

void TDiagramWindow::hideEvent(QHideEvent* event) {
    // A closed diagram costs the running simulation nothing.
    m_timer.stop();
    QWidget::hideEvent(event);
}

QImage TDiagramWindow::chartsImage() {
    // The charts as last taken in; unlike pictureImage(), this does not look at the recording
    // first.
    return m_plot->toPixmap().toImage();
}

QString TDiagramWindow::setupHeading() const {
    const lesson::Settings& settings = m_recording.settings();
    // The four texts are put in by one arg() call, so a per cent sign within a body's name is not
    // taken for a placeholder. The bounce factor is turned into per cent with six significant
    // digits, which hides the rounding error of the multiplication: 0.85 reads 85.
    return qText(Text::DiagramSetupHeading)
        .arg(QString::fromStdString(settings.bodyName),
             m_locale.toString(static_cast<double>(settings.k * 100), 'g', 6),
             m_locale.toString(static_cast<double>(settings.m), 'g', 10),
             m_locale.toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd HH:mm")));
}

namespace {
constexpr int HeadingHeight = 34;
constexpr int LogWidth = 400;
// The printed page and the picture keep the bounce log's first columns, those of the copied
// log; the energy columns the window's table adds stay on the screen.
int printedColumns(const QTableWidget* table) {
    return std::min(table->columnCount(), static_cast<int>(lesson::BounceLogColumns.size()));
}
} // namespace

// Adds to the plot's present size exactly what paintPage() takes off again, the heading's height
// and, if there are rows, the log's width. The charts in the picture thus keep their size on the
// screen; the two functions must change together.
QSize TDiagramWindow::pageSize() const {
    const bool log = m_log->table()->rowCount() > 0;
    return QSize(m_plot->width() + (log ? LogWidth : 0), m_plot->height() + HeadingHeight);
}

void TDiagramWindow::paintPage(QCPPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    QFont heading = font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    painter.setFont(heading);
    painter.setPen(Qt::black);
    painter.drawText(QRect(8, 0, size.width() - 16, HeadingHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, setupHeading());

    const QTableWidget* table = m_log->table();
    const bool log = table->rowCount() > 0;
    const int chartsWidth = size.width() - (log ? LogWidth : 0);
    painter.save();
    painter.translate(0, HeadingHeight);
    // The plot is laid out for the given size while it paints and keeps its own size in the
    // window. The painter's state is saved around it, since the log is placed in page coordinates
    // without the shift.
    m_plot->toPainter(&painter, chartsWidth, size.height() - HeadingHeight);
    painter.restore();
    if (!log) {
        return;
    }
    // The bounce log beside the charts, as the table shows it.
    painter.setFont(font());
    const int rowHeight = painter.fontMetrics().height() + 4;
    const int columns = printedColumns(table);
    // Eight pixels are kept free on either side of the log. Five columns would get 384 / 5 = 76
    // pixels each, of which the text uses 70.
    const int columnWidth = (LogWidth - 16) / columns;
    int y = HeadingHeight + 8;
    const auto row = [&](const auto& text, bool bold) {
        QFont f = font();
        f.setBold(bold);
        painter.setFont(f);
        for (int c = 0; c < columns; ++c) {
            painter.drawText(
                QRect(chartsWidth + 8 + c * columnWidth, y, columnWidth - 6, rowHeight),
                Qt::AlignRight | Qt::AlignVCenter, text(c));
        }
        y += rowHeight;
    };
    painter.setFont(font());
    painter.drawText(QRect(chartsWidth + 8, y, LogWidth - 16, rowHeight), Qt::AlignLeft,
                     m_log->caption());
    y += rowHeight;
    row([table](int c) { return table->horizontalHeaderItem(c)->text(); }, true);
    // The picture has a fixed height, so rows that would run past its bottom edge are left out.
    // The print continues them on further pages instead.
    for (int r = 0; r < table->rowCount() && y + rowHeight <= size.height(); ++r) {
        row(
            [table, r](int c) {
                const QTableWidgetItem* item = table->item(r, c);
                return item ? item->text() : QString();
            },
            false);
    }
}

QImage TDiagramWindow::pictureImage() {
    // Must come before pageSize(): it also refreshes the log's table, and whether that has rows
    // decides how wide the picture is.
    redraw();
    QImage image(pageSize(), QImage::Format_RGB32);
    QCPPainter painter(&image);
    paintPage(painter, image.size());
    painter.end();
    return image;
}

// Copies the texts as the table shows them, with the user's decimal sign, and takes every row, as
// the print spreads them over pages. A cell without an item becomes an empty text, so the later
// columns keep their places.
TPrintedTable TDiagramWindow::printedLog() const {
    const QTableWidget* table = m_log->table();
    TPrintedTable log;
    log.caption = m_log->caption();
    const int columns = printedColumns(table);
    for (int c = 0; c < columns; ++c) {
        log.headings << table->horizontalHeaderItem(c)->text();
    }
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c) {
            const QTableWidgetItem* item = table->item(r, c);
            row << (item ? item->text() : QString());
        }
        log.rows.push_back(row);
    }
    return log;
}

bool TDiagramWindow::printTo(QPrinter& printer) {
    // The heading and the log are copied after this, so that they match the curves on the paper.
    redraw();
    TDiagramPrint page(*m_plot, setupHeading(), printedLog(), font());
    if (!page.print(printer)) {
        Dialogs().message(qText(Text::DiagramPrintFailed), qText(Text::DiagramWindowTitle),
                          TMsgButtons::Ok, TMsgIcon::Error);
        return false;
    }
    // Kept after a successful print alone; a failed one leaves the areas of the print before it.
    m_printedPlotAreas = page.plotAreas();
    return true;
}

void TDiagramWindow::print() {
    redraw();
    QPrinter printer(QPrinter::HighResolution);
    // The name of the print job, and of the file the dialog's PDF printer suggests.
    printer.setDocName(qText(Text::DiagramPrintJobName));
    // The dialog offers the pages there are: a long bounce log goes on after the first.
    TDiagramPrint page(*m_plot, setupHeading(), printedLog(), font());
    // The number of pages depends on the paper, its margins and the resolution, so the printer is
    // set up before the pages are counted for the dialog.
    page.prepare(printer);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(qText(Text::DiagramPrintDialogTitle));
    dialog.setMinMax(1, page.pageCount(printer));
    if (dialog.exec() == QDialog::Accepted) {
        // printTo() builds the page again instead of using the one above: the window's timer can
        // go on taking in ticks while the dialog is open, and the log may have grown.
        printTo(printer);
    }
}

bool TDiagramWindow::saveImage() {
    TSaveRequest request;
    request.caption = qText(Text::DiagramSaveImageCaption);
    request.suggestedName = qText(Text::DiagramImageFileName);
    request.picture = true;
    request.formats = {{qText(Text::DiagramImageFormat),
                        QStringLiteral("png"),
                        [this] {
                            // The picture is drawn when this function is called, not when the
                            // request is put together, and is encoded in memory, so the bytes are
                            // handed over whole.
                            QByteArray bytes;
                            QBuffer buffer(&bytes);
                            buffer.open(QIODevice::WriteOnly);
                            pictureImage().save(&buffer, "PNG");
                            return TSaveContents(bytes);
                        },
                        {}}};
    request.failureText = qText(Text::DiagramSaveImageFailed);
    request.failureCaption = qText(Text::DiagramWindowTitle);
    // An empty answer means that no file was saved, and is reported as false.
    return !SaveThroughQuestion(request).isEmpty();
}

void TDiagramWindow::copyBounceLog() {
    m_log->copy();
}

// Reads the recording itself and not the curves, so the answer is up to date even if the newest
// ticks have not been drawn.
QString TDiagramWindow::chartsDescription() const {
    QString text = qText(Text::DiagramChartsDescription);
    if (m_recording.empty()) {
        return text + QLatin1Char(' ') + qText(Text::DiagramNoValues);
    }
    // The position is unsigned, so with an empty recording the subtraction would wrap round to a
    // huge number; the early return above prevents that.
    const lesson::PlotValues last = m_recording.plotValues(m_recording.size() - 1);
    const QLocale& locale = m_locale;
    // The locale writes the zero before the separator itself (and its own minus sign).
    const auto& decimals = presentation::LatestValuesDecimals;
    const auto number = [&locale](double value, int places) {
        return locale.toString(value, 'f', places);
    };
    const auto bounces = static_cast<qsizetype>(m_recording.series().rows.size());
    // The values and their decimals go by the same order: time, height, velocity and kinetic
    // energy. The count after them is that of the current series, not of the whole recording.
    text +=
        QLatin1Char(' ') + qText(Text::DiagramLatestValues)
                               .arg(number(last.t, decimals[0]), number(last.h, decimals[1]),
                                    number(last.v, decimals[2]), number(last.eKin, decimals[3]));
    text += QLatin1Char(' ') + (bounces == 1 ? qText(Text::DiagramOneBounce)
                                             : qText(Text::DiagramBounces).arg(bounces));
    return text;
}

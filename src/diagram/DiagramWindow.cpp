#include "DiagramWindow.h"

#include "MeasurementTable.h"
#include "SaveQuestion.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using lesson::Quantity;

const QString& windowCaption() {
    static const QString text = QStringLiteral("Tyngdlek – diagram");
    return text;
}

// The current body's curves in full colour; earlier bodies' in the same hue, paler.
QColor quantityColour(Quantity quantity) {
    switch (quantity) {
    case Quantity::Height:
        return QColor(0x1f, 0x5f, 0xbf);
    case Quantity::Velocity:
        return QColor(0x1b, 0x8a, 0x3a);
    case Quantity::KineticEnergy:
        return QColor(0xd0, 0x3a, 0x1f);
    case Quantity::PotentialEnergy:
        return QColor(0x1f, 0x5f, 0xbf);
    case Quantity::TotalEnergy:
        return QColor(0x20, 0x20, 0x20);
    }
    return Qt::black;
}

QColor paler(QColor colour) {
    const auto mix = [](int c) { return c + (255 - c) * 3 / 5; };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

QString quantityName(Quantity quantity) {
    switch (quantity) {
    case Quantity::Height:
        return QStringLiteral("Höjd");
    case Quantity::Velocity:
        return QStringLiteral("Hastighet");
    case Quantity::KineticEnergy:
        return QStringLiteral("Rörelseenergi");
    case Quantity::PotentialEnergy:
        return QStringLiteral("Lägesenergi");
    case Quantity::TotalEnergy:
        return QStringLiteral("Summa");
    }
    return {};
}

// The quantities of each of the three charts, top to bottom.
const std::vector<Quantity>& plotQuantities(int plot) {
    static const std::vector<Quantity> quantities[3] = {
        {Quantity::Height},
        {Quantity::Velocity},
        {Quantity::KineticEnergy, Quantity::PotentialEnergy, Quantity::TotalEnergy},
    };
    return quantities[plot];
}

} // namespace

TDiagramWindow::TDiagramWindow(const lesson::Recording& recording, QAction* saveData,
                               QAction* clearData)
    : QWidget(nullptr, Qt::Window), m_recording(recording) {
    setObjectName(QStringLiteral("DiagramWindow"));
    // The main window alone decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(windowCaption());
    resize(DesignedSize);

    m_chartsArea = new QWidget(this);
    m_chartsArea->setObjectName(QStringLiteral("charts"));
    auto* chartsLayout = new QVBoxLayout(m_chartsArea);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    chartsLayout->setSpacing(0);
    m_plots[0] = makePlot(QStringLiteral("Höjd h (m)"), false);
    m_plots[1] = makePlot(QStringLiteral("Hastighet v (m/s)"), false);
    m_plots[2] = makePlot(QStringLiteral("Energi (J)"), true);
    for (Plot& plot : m_plots) {
        chartsLayout->addWidget(plot.legend);
        chartsLayout->addWidget(plot.view, 1);
    }
    m_plots[0].bounces = new QScatterSeries(m_plots[0].chart);
    m_plots[0].bounces->setName(QStringLiteral("Studs"));
    m_plots[0].bounces->setMarkerSize(8);
    m_plots[0].bounces->setColor(QColor(0xe0, 0x90, 0x10));
    m_plots[0].bounces->setBorderColor(QColor(0x80, 0x50, 0x00));
    m_plots[0].chart->addSeries(m_plots[0].bounces);
    m_plots[0].bounces->attachAxis(m_plots[0].x);
    m_plots[0].bounces->attachAxis(m_plots[0].y);

    // The bounce log beside the charts.
    auto* logLabel = new QLabel(QStringLiteral("Studslogg"), this);
    m_table = new QTableWidget(0, 5, this);
    m_table->setObjectName(QStringLiteral("bounceTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("n"), QStringLiteral("Tid (s)"),
                                        QStringLiteral("hₙ (m)"), QStringLiteral("h₀·kⁿ (m)"),
                                        QStringLiteral("Kvot (%)")});
    m_table->verticalHeader()->setVisible(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->setMinimumWidth(330);
    logLabel->setBuddy(m_table);
    auto* copyLog = new QPushButton(QStringLiteral("Kopiera studslogg"), this);
    copyLog->setObjectName(QStringLiteral("btnCopyBounceLog"));
    connect(copyLog, &QPushButton::clicked, this, &TDiagramWindow::copyBounceLog);

    auto* side = new QVBoxLayout;
    side->addWidget(logLabel);
    side->addWidget(m_table, 1);
    side->addWidget(copyLog);

    // The commands under the charts.
    m_showAll = new QPushButton(QStringLiteral("Visa allt"), this);
    m_showAll->setObjectName(QStringLiteral("btnShowAll"));
    m_showAll->setCheckable(true);
    connect(m_showAll, &QPushButton::toggled, this, [this] { redraw(); });
    auto* saveImageButton = new QPushButton(QStringLiteral("Spara diagram som bild…"), this);
    saveImageButton->setObjectName(QStringLiteral("btnSaveImage"));
    connect(saveImageButton, &QPushButton::clicked, this, &TDiagramWindow::saveImage);
    auto* saveDataButton = new QPushButton(saveData->text(), this);
    saveDataButton->setObjectName(QStringLiteral("btnSaveData"));
    connect(saveDataButton, &QPushButton::clicked, saveData, &QAction::trigger);
    auto* clearButton = new QPushButton(clearData->text(), this);
    clearButton->setObjectName(QStringLiteral("btnClearData"));
    connect(clearButton, &QPushButton::clicked, clearData, &QAction::trigger);
    // The main window's shortcuts work here too.
    addAction(saveData);

    auto* commands = new QHBoxLayout;
    commands->addWidget(m_showAll);
    commands->addStretch(1);
    commands->addWidget(saveImageButton);
    commands->addWidget(saveDataButton);
    commands->addWidget(clearButton);

    auto* top = new QHBoxLayout;
    top->addWidget(m_chartsArea, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(commands);

    m_timer.setInterval(RefreshIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TDiagramWindow::refresh);
    applyLocale();
}

TDiagramWindow::~TDiagramWindow() = default;

TDiagramWindow::Plot TDiagramWindow::makePlot(const QString& yTitle, bool timeTitle) {
    Plot plot;
    plot.chart = new QChart;
    plot.chart->setMargins(QMargins(4, 4, 4, 4));
    // The chart's own legend cannot share a fixed plot area; a label above it names the curves.
    plot.chart->legend()->hide();
    plot.legend = new QLabel(m_chartsArea);
    plot.legend->setTextFormat(Qt::RichText);
    plot.legend->setWordWrap(true); // a long legend takes two lines, not the table's width
    plot.legend->setContentsMargins(92, 2, 4, 0);
    plot.x = new QValueAxis(plot.chart);
    plot.x->setLabelFormat(QStringLiteral("%.1f"));
    if (timeTitle) {
        plot.x->setTitleText(QStringLiteral("Tid t (s)"));
    }
    plot.y = new QValueAxis(plot.chart);
    plot.y->setTitleText(yTitle);
    plot.y->setLabelFormat(QStringLiteral("%.1f"));
    plot.chart->addAxis(plot.x, Qt::AlignBottom);
    plot.chart->addAxis(plot.y, Qt::AlignLeft);
    plot.view = new QChartView(plot.chart, m_chartsArea);
    plot.view->setRenderHint(QPainter::Antialiasing, false);
    connect(plot.chart, &QChart::geometryChanged, this, &TDiagramWindow::alignPlots);
    return plot;
}

void TDiagramWindow::addCurve(Plot& plot, std::size_t segment, Quantity quantity,
                              const QString& name, QColor colour, bool inLegend) {
    auto* series = new QLineSeries(plot.chart);
    series->setName(name);
    QPen pen(colour);
    pen.setWidthF(1.5);
    series->setPen(pen);
    plot.chart->addSeries(series);
    series->attachAxis(plot.x);
    series->attachAxis(plot.y);
    plot.curves.push_back({segment, quantity, series, inLegend});
}

void TDiagramWindow::rebuildCurves() {
    const std::vector<lesson::BodySegment> segments = m_recording.bodySegments();
    for (Plot& plot : m_plots) {
        for (Curve& curve : plot.curves) {
            plot.chart->removeSeries(curve.series);
            delete curve.series;
        }
        plot.curves.clear();
    }
    m_bodiesBuilt.clear();
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const QString body = QString::fromStdString(segments[s].bodyName);
        m_bodiesBuilt.push_back(segments[s].bodyName);
        const bool current = s + 1 == segments.size();
        for (int p = 0; p < 3; ++p) {
            for (Quantity quantity : plotQuantities(p)) {
                const QColor colour =
                    current ? quantityColour(quantity) : paler(quantityColour(quantity));
                // Of an earlier body's energies only the sum enters the legend, so that the
                // legend stays short.
                const bool energy = p == 2;
                const QString name =
                    energy ? QStringLiteral("%1 – %2").arg(quantityName(quantity), body) : body;
                const bool inLegend = current || !energy || quantity == Quantity::TotalEnergy;
                addCurve(m_plots[p], s, quantity, name, colour, inLegend);
            }
        }
    }
    // The bounce markers stay on top of the curves.
    QChart* heights = m_plots[0].chart;
    heights->removeSeries(m_plots[0].bounces);
    heights->addSeries(m_plots[0].bounces);
    m_plots[0].bounces->attachAxis(m_plots[0].x);
    m_plots[0].bounces->attachAxis(m_plots[0].y);
    m_builtOnce = true;
    fillLegends();
}

std::pair<std::size_t, std::size_t> TDiagramWindow::ticksWithin(std::size_t first, std::size_t last,
                                                                double t0, double t1) const {
    // Time only grows from tick to tick, so the range is found by halving.
    const auto timeAt = [this](std::size_t i) {
        return static_cast<double>(m_recording.tick(i).t);
    };
    std::size_t lo = first;
    std::size_t hi = last;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (timeAt(mid) < t0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    std::size_t begin = lo;
    hi = last;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (timeAt(mid) <= t1) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    std::size_t end = lo;
    if (begin > first) {
        --begin;
    }
    if (end < last) {
        ++end;
    }
    return {begin, end};
}

void TDiagramWindow::alignPlots() {
    // One time axis for all three: the plot areas share their left and right edges, whatever
    // the width of each chart's value labels.
    constexpr qreal left = 92;
    constexpr qreal right = 22;
    constexpr qreal top = 10;
    for (int i = 0; i < 3; ++i) {
        QChart* chart = m_plots[i].chart;
        const qreal bottom = i == 2 ? 52 : 28; // the last chart carries the time axis' title
        const QRectF area(left, top, chart->size().width() - left - right,
                          chart->size().height() - top - bottom);
        if (area.width() > 10 && area.height() > 10 && chart->plotArea() != area) {
            chart->setPlotArea(area);
        }
    }
}

void TDiagramWindow::fillLegends() {
    for (int p = 0; p < 3; ++p) {
        Plot& plot = m_plots[p];
        plot.legendNames.clear();
        QString html;
        const auto entry = [&](const QString& name, QColor colour, const QString& mark) {
            plot.legendNames << name;
            html += QStringLiteral("<span style=\"color:%1\">%2</span>&nbsp;%3&nbsp;&nbsp;&nbsp; ")
                        .arg(colour.name(), mark, name.toHtmlEscaped());
        };
        for (const Curve& curve : plot.curves) {
            if (curve.inLegend) {
                entry(curve.series->name(), curve.series->pen().color(), QStringLiteral("■"));
            }
        }
        if (plot.bounces) {
            entry(plot.bounces->name(), plot.bounces->color(), QStringLiteral("●"));
        }
        plot.legend->setText(html);
    }
}

QStringList TDiagramWindow::legendNames(int index) const {
    return m_plots[index].legendNames;
}

double TDiagramWindow::roundStep(double least) {
    const double magnitude = std::pow(10.0, std::floor(std::log10(least)));
    const double mantissa = least / magnitude;
    return magnitude * (mantissa <= 1 ? 1 : mantissa <= 2 ? 2 : mantissa <= 5 ? 5 : 10);
}

void TDiagramWindow::fitValueAxis(QValueAxis& axis, double low, double high) {
    if (!(low <= high)) {
        low = 0;
        high = 1;
    }
    // The range stays while it holds the values and they fill more than a third of it, so
    // that the scale does not twitch with every redraw.
    const double span = axis.max() - axis.min();
    if (low >= axis.min() && high <= axis.max() && (high - low) * 3 > span) {
        return;
    }
    if (high - low < 1e-9) {
        low -= 1;
        high += 1;
    }
    // Round ends: about five steps of 1, 2 or 5 times a power of ten.
    const double raw = (high - low) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double mantissa = raw / magnitude;
    const double step = magnitude * (mantissa <= 1   ? 1
                                     : mantissa <= 2 ? 2
                                     : mantissa <= 5 ? 5
                                                     : 10);
    const double from = std::floor(low / step) * step;
    const double to = std::ceil(high / step) * step;
    axis.setTickCount(static_cast<int>(std::lround((to - from) / step)) + 1);
    axis.setRange(from, to);
}

int TDiagramWindow::plotColumns() const {
    const int width = static_cast<int>(m_plots[0].chart->plotArea().width());
    return std::max(width, 100);
}

bool TDiagramWindow::showsAll() const {
    return m_showAll->isChecked();
}

void TDiagramWindow::setShowAll(bool all) {
    m_showAll->setChecked(all);
}

QChart* TDiagramWindow::chart(int index) const {
    return m_plots[index].chart;
}

void TDiagramWindow::refresh() {
    // One chart per call, in turn: no single redraw holds up the ticking window for long.
    const std::uint64_t revision = m_recording.revision();
    for (int k = 0; k < 3; ++k) {
        const int p = (m_nextPlot + k) % 3;
        if (!m_plots[p].drawn || m_plots[p].drawnRevision != revision) {
            draw(p);
            m_nextPlot = (p + 1) % 3;
            return;
        }
    }
}

void TDiagramWindow::redraw() {
    draw(-1);
}

void TDiagramWindow::draw(int only) {
    ++m_redraws;
    const std::vector<lesson::BodySegment> segments = m_recording.bodySegments();
    bool rebuild = !m_builtOnce || segments.size() != m_bodiesBuilt.size();
    for (std::size_t s = 0; !rebuild && s < segments.size(); ++s) {
        rebuild = segments[s].bodyName != m_bodiesBuilt[s];
    }
    if (rebuild) {
        rebuildCurves();
        only = -1; // every chart has new curves to fill
    }

    double t0 = 0;
    double t1 = FollowSeconds;
    if (!m_recording.empty()) {
        const double first = static_cast<double>(m_recording.tick(0).t);
        const double last = static_cast<double>(m_recording.tick(m_recording.size() - 1).t);
        if (showsAll()) {
            t0 = first;
            t1 = std::max(last, first + 1.0);
        } else if (last - first < FollowSeconds) {
            t0 = first;
            t1 = first + FollowSeconds;
        } else {
            // The axis moves on in whole seconds: between two steps only the curves grow,
            // which costs the charts far less than moving every curve and label.
            t1 = std::ceil(last - 1e-9);
            t0 = t1 - FollowSeconds;
        }
    }
    // The whole recording is thinned to the pixel columns; the last 20 s, redrawn while the
    // run goes on, to a column of every few pixels, which the eye cannot tell apart and which
    // keeps the redraws cheap for the ticking window beside.
    const int columns =
        showsAll() ? plotColumns() : std::max(plotColumns() / FollowPixelsPerColumn, 50);

    // Each segment is thinned once for all its curves.
    std::vector<lesson::Curves> thinned(segments.size());
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const auto [first, last] = ticksWithin(segments[s].first, segments[s].last, t0, t1);
        if (first < last) {
            thinned[s] = lesson::Decimate(m_recording, first, last, t0, t1, columns);
        }
    }
    for (int p = 0; p < 3; ++p) {
        if (only >= 0 && p != only) {
            continue;
        }
        Plot& plot = m_plots[p];
        plot.drawn = true;
        plot.drawnRevision = m_recording.revision();
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        std::vector<QList<QPointF>> lists;
        lists.reserve(plot.curves.size());
        for (Curve& curve : plot.curves) {
            const std::vector<lesson::PlotPoint>& source =
                thinned[curve.segment][static_cast<std::size_t>(curve.quantity)];
            QList<QPointF>& points = lists.emplace_back();
            points.reserve(static_cast<qsizetype>(source.size()));
            for (const lesson::PlotPoint& p : source) {
                if (std::isfinite(p.value)) {
                    points.append(QPointF(p.t, p.value));
                    if (p.t >= t0 && p.t <= t1) {
                        low = std::min(low, p.value);
                        high = std::max(high, p.value);
                    }
                }
            }
        }
        // Every change of an axis makes the chart lay out each curve anew: the axes change
        // first and only when they must, then each curve takes its points once.
        if (plot.x->min() != t0 || plot.x->max() != t1) {
            // Time labels at whole steps (5 s while following), whatever the range's ends.
            plot.x->setTickType(QValueAxis::TicksDynamic);
            plot.x->setTickAnchor(0);
            plot.x->setTickInterval(roundStep((t1 - t0) / 4));
            plot.x->setRange(t0, t1);
        }
        fitValueAxis(*plot.y, low, high);
        for (std::size_t c = 0; c < plot.curves.size(); ++c) {
            plot.curves[c].series->replace(lists[c]);
        }
    }
    if (only > 0) {
        return; // the bounce marks and the log go with the height chart
    }
    QList<QPointF> marks;
    for (const std::size_t index : m_recording.bounceMarks()) {
        const lesson::PlotValues values = m_recording.plotValues(index);
        if (values.t >= t0 && values.t <= t1) {
            marks.append(QPointF(values.t, values.h));
        }
    }
    m_plots[0].bounces->replace(marks);
    fillTable();
}

void TDiagramWindow::fillTable() {
    const std::vector<lesson::BounceRow>& rows = m_recording.series().rows;
    m_table->setRowCount(static_cast<int>(rows.size()));
    // The same texts as the copied log, with the user's decimal separator.
    const std::string separator = m_locale.decimalPoint().toStdString();
    const auto number = [&separator](Extended value, int decimals) {
        return QString::fromStdString(lesson::FormatFixed(value, decimals, separator));
    };
    const auto set = [this](int row, int column, const QString& text) {
        QTableWidgetItem* item = m_table->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_table->setItem(row, column, item);
        }
        if (item->text() != text) {
            item->setText(text);
        }
    };
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const lesson::BounceRow& row = rows[static_cast<std::size_t>(r)];
        set(r, 0, QString::number(row.n));
        set(r, 1, number(row.t, 2));
        // Until the ball has turned, the highest point so far is not yet h_n: a pupil would
        // read a ratio that climbs while the ball rises, so both cells stay empty meanwhile.
        set(r, 2, row.reachedTop ? number(row.hTop, 3) : QString());
        set(r, 3, number(row.hIdeal, 3));
        set(r, 4, row.reachedTop ? number(row.ratio, 1) : QString());
    }
}

void TDiagramWindow::applyLocale() {
    m_locale = QLocale();
    for (Plot& plot : m_plots) {
        plot.chart->setLocalizeNumbers(true);
        plot.chart->setLocale(m_locale);
    }
}

void TDiagramWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        applyLocale();
        redraw();
    }
    QWidget::changeEvent(event);
}

void TDiagramWindow::fitInto(const QRect& available) {
    const QSize room = available.size() - FrameAllowance;
    resize(DesignedSize.boundedTo(room).expandedTo(minimumSizeHint()));
    // Kept where it is while its frame fits in the work area, else moved in, at worst to the
    // work area's top left.
    const QPoint corner(std::max(available.left(), std::min(x(), available.right() - width() -
                                                                     FrameAllowance.width())),
                        std::max(available.top(), std::min(y(), available.bottom() - height() -
                                                                    FrameAllowance.height())));
    move(corner);
}

void TDiagramWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    redraw();
    m_timer.start();
}

void TDiagramWindow::hideEvent(QHideEvent* event) {
    // A closed diagram costs the running simulation nothing.
    m_timer.stop();
    QWidget::hideEvent(event);
}

QImage TDiagramWindow::chartsImage() {
    return m_chartsArea->grab().toImage();
}

bool TDiagramWindow::saveImage() {
    TSaveRequest request;
    request.caption = QStringLiteral("Spara diagram som bild");
    request.suggestedName = QStringLiteral("tyngdlek-diagram.png");
    request.picture = true;
    request.formats = {{QStringLiteral("PNG-bild (*.png)"), QStringLiteral("png"), [this] {
                            QByteArray bytes;
                            QBuffer buffer(&bytes);
                            buffer.open(QIODevice::WriteOnly);
                            chartsImage().save(&buffer, "PNG");
                            return bytes;
                        }}};
    request.failureText = QStringLiteral("Diagrammet kunde inte sparas som\n%1\n\n%2");
    request.failureCaption = windowCaption();
    return !SaveThroughQuestion(request).isEmpty();
}

void TDiagramWindow::copyBounceLog() {
    lesson::ExportOptions options;
    options.format = lesson::TableFormat::Tab;
    options.decimalSeparator = m_locale.decimalPoint().toStdString();
    QApplication::clipboard()->setText(
        QString::fromStdString(lesson::BounceLogText(m_recording, options)));
}

#include "DiagramPrint.h"

#include "TextOf.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The paper's margins on every side.
constexpr double MarginMm = 10;

QFont scaled(QFont font, double factor) {
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    } else {
        font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * factor)));
    }
    return font;
}

QFont bold(QFont font) {
    font.setBold(true);
    return font;
}

} // namespace

struct TDiagramPrint::Layout {
    int dpi = 96;
    QSizeF paper;                // px, the part of the page drawn on
    QPointF paperAt;             // pt, its top left corner on the page
    double gap = 0;              // px, between the charts and the log and between columns of rows
    double heading = 0;          // px, the heading's line
    double line = 0;             // px, a row of the log
    double pad = 0;              // px, the room on either side of a cell's text
    std::vector<double> columns; // px, the log's columns' widths
    double logWidth = 0;         // px, 0 without a log
    int firstRows = 0;           // rows beside the charts
    int blocks = 1;              // columns of rows on each further page
    int blockRows = 1;           // rows in each of them
    int pages = 1;
};

TDiagramPrint::TDiagramPrint(QCustomPlot& plot, QString heading, TPrintedTable log, QFont font)
    : m_plot(plot), m_heading(std::move(heading)), m_log(std::move(log)), m_font(std::move(font)) {}

void TDiagramPrint::prepare(QPrinter& printer) const {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm),
                           QPageLayout::Millimeter);
    // A pixel of the page is one of the screen's: the charts' fonts in points, their lines and
    // marks in pixels and their layout (measured with the screen's fonts) keep their
    // proportions, and the fonts come out on paper in the size they have in the window.
    printer.setResolution(std::max(72, m_plot.logicalDpiY()));
}

TDiagramPrint::Layout TDiagramPrint::layout(const QPrinter& printer) const {
    Layout l;
    l.dpi = printer.resolution();
    l.paper = printer.pageRect(QPrinter::DevicePixel).size();
    l.paperAt = printer.pageLayout().paintRect(QPageLayout::Point).topLeft();
    const QFontMetricsF body(m_font, &printer);
    const QFontMetricsF strong(bold(m_font), &printer);
    const QFontMetricsF heading(bold(scaled(m_font, 1.25)), &printer);
    l.heading = std::ceil(heading.height() * 1.6);
    l.line = std::ceil(body.height() * 1.3);
    l.pad = std::ceil(body.averageCharWidth());
    l.gap = 2 * l.pad;
    if (m_log.rows.empty()) {
        return l;
    }
    l.columns.assign(static_cast<std::size_t>(m_log.headings.size()), 0.0);
    for (std::size_t c = 0; c < l.columns.size(); ++c) {
        double width = strong.horizontalAdvance(m_log.headings[static_cast<qsizetype>(c)]);
        for (const QStringList& row : m_log.rows) {
            width = std::max(width, body.horizontalAdvance(row.value(static_cast<qsizetype>(c))));
        }
        l.columns[c] = std::ceil(width + 2 * l.pad);
        l.logWidth += l.columns[c];
    }
    // Under the heading: the caption and the column headings, then the rows.
    const auto rowsBelow = [&l](double top) {
        return std::max(1, static_cast<int>((l.paper.height() - top) / l.line) - 2);
    };
    l.firstRows = rowsBelow(l.heading);
    l.blockRows = rowsBelow(l.heading);
    l.blocks = std::max(1, static_cast<int>((l.paper.width() + l.gap) / (l.logWidth + l.gap)));
    const int rest = static_cast<int>(m_log.rows.size()) - l.firstRows;
    const int perPage = l.blocks * l.blockRows;
    l.pages = 1 + (rest > 0 ? (rest + perPage - 1) / perPage : 0);
    return l;
}

int TDiagramPrint::pageCount(const QPrinter& printer) const {
    return layout(printer).pages;
}

void TDiagramPrint::drawHeading(QPainter& painter, const Layout& l, int page, int pages) const {
    painter.setPen(Qt::black);
    const QFont font = bold(scaled(m_font, 1.25));
    painter.setFont(font);
    const QRectF line(0, 0, l.paper.width(), l.heading);
    double room = line.width();
    if (pages > 1) {
        const QString number = qText(texts::Text::DiagramPageNumber).arg(page).arg(pages);
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, number);
        room -= painter.fontMetrics().horizontalAdvance(number) + l.gap;
    }
    const QString text =
        painter.fontMetrics().elidedText(m_heading, Qt::ElideRight, static_cast<int>(room));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

void TDiagramPrint::drawLog(QPainter& painter, const Layout& l, QPointF at, int from, int to,
                            const QString& caption) const {
    painter.setPen(Qt::black);
    double y = at.y();
    const QFont strong = bold(m_font);
    if (!caption.isEmpty()) {
        painter.setFont(strong);
        painter.drawText(QRectF(at.x() + l.pad, y, l.logWidth, l.line),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    }
    y += l.line;
    const auto cells = [&](const QStringList& texts) {
        double x = at.x();
        for (std::size_t c = 0; c < l.columns.size(); ++c) {
            painter.drawText(QRectF(x + l.pad, y, l.columns[c] - 2 * l.pad, l.line),
                             Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                             texts.value(static_cast<qsizetype>(c)));
            x += l.columns[c];
        }
        y += l.line;
    };
    painter.setFont(strong);
    cells(m_log.headings);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(at.x(), y), QPointF(at.x() + l.logWidth, y));
    painter.setFont(m_font);
    for (int r = from; r < to; ++r) {
        cells(m_log.rows[static_cast<std::size_t>(r)]);
    }
}

bool TDiagramPrint::print(QPrinter& printer) {
    prepare(printer);
    const Layout l = layout(printer);
    int first = 1;
    int last = l.pages;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage(), 1, l.pages);
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() : l.pages, first, l.pages);
    }
    QCPPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    painter.setMode(QCPPainter::pmVectorized);
    m_plotAreas.clear();
    const int rows = static_cast<int>(m_log.rows.size());
    for (int page = first; page <= last; ++page) {
        if (page > first) {
            printer.newPage();
        }
        drawHeading(painter, l, page, l.pages);
        if (page == 1) {
            const QRectF charts(0, l.heading,
                                l.paper.width() - (l.logWidth > 0 ? l.logWidth + l.gap : 0),
                                l.paper.height() - l.heading);
            // The plot areas as laid out for the page, before the plot is laid out again for
            // the screen.
            const double point = 72.0 / l.dpi;
            const QMetaObject::Connection laidOut =
                QObject::connect(&m_plot, &QCustomPlot::afterLayout, &m_plot, [&] {
                    m_plotAreas.clear();
                    for (const QCPAxisRect* rect : m_plot.axisRects()) {
                        const QRectF area = QRectF(rect->rect()).translated(charts.topLeft());
                        m_plotAreas.emplace_back(l.paperAt + area.topLeft() * point,
                                                 area.size() * point);
                    }
                });
            painter.save();
            painter.translate(charts.topLeft());
            m_plot.toPainter(&painter, static_cast<int>(charts.width()),
                             static_cast<int>(charts.height()));
            painter.restore();
            QObject::disconnect(laidOut);
            if (rows > 0) {
                drawLog(painter, l, QPointF(l.paper.width() - l.logWidth, l.heading), 0,
                        std::min(rows, l.firstRows), m_log.caption);
            }
            continue;
        }
        const int start = l.firstRows + (page - 2) * l.blocks * l.blockRows;
        for (int b = 0; b < l.blocks; ++b) {
            const int from = start + b * l.blockRows;
            if (from >= rows) {
                break;
            }
            drawLog(painter, l, QPointF(b * (l.logWidth + l.gap), l.heading), from,
                    std::min(rows, from + l.blockRows),
                    b == 0 ? qText(texts::Text::BounceLogContinued).arg(m_log.caption) : QString());
        }
    }
    painter.end();
    return true;
}

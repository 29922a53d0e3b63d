// The diagram on paper, A4 in landscape: the set-up's heading, the three charts with their
// titles and legends as the window draws them, and the bounce log beside them. The page is
// laid out in pixels of the screen's size (the printer's resolution set to the screen's), so
// that every text, line and mark has on paper the size it has in the window, whatever the
// printer's own resolution. Rows of the log that do not fit beside the charts go on, under
// their column headings, on further pages: a pupil's report needs every bounce, at a size that
// can be read, and the print dialog's page range prints the first page alone.
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QCustomPlot;
class QPainter;
class QPrinter;

// A table as printed: its caption, column headings and rows of texts.
struct TPrintedTable {
    QString caption;
    QStringList headings;
    std::vector<QStringList> rows;
};

class TDiagramPrint {
public:
    // Prints `plot` (laid out afresh for the page, then back as it was) and `log`; `font` is
    // the window's, for the heading and the log.
    TDiagramPrint(QCustomPlot& plot, QString heading, TPrintedTable log, QFont font);

    // Sets the printer up for the page: A4 in landscape, its margins and the resolution.
    void prepare(QPrinter& printer) const;
    // The pages the print takes on a prepared printer.
    int pageCount(const QPrinter& printer) const;
    // Prepares the printer and prints the pages of its page range (all without one); false if
    // the printer cannot be drawn on.
    bool print(QPrinter& printer);
    // Where the charts' plot areas went on the first page, in points from the paper's top
    // left corner (after print()).
    const std::vector<QRectF>& plotAreas() const { return m_plotAreas; }

private:
    struct Layout;
    Layout layout(const QPrinter& printer) const;
    void drawHeading(QPainter& painter, const Layout& l, int page, int pages) const;
    void drawLog(QPainter& painter, const Layout& l, QPointF at, int from, int to,
                 const QString& caption) const;

    QCustomPlot& m_plot;
    QString m_heading;
    TPrintedTable m_log;
    QFont m_font;
    std::vector<QRectF> m_plotAreas;
};

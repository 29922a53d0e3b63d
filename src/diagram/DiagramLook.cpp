#include "DiagramLook.h"

#include <QList>

namespace diagramlook {

namespace {

QPen linePen(QColor colour, const std::vector<double>& dashes) {
    QPen pen(colour);
    pen.setWidthF(presentation::CurveWidth);
    if (!dashes.empty()) {
        // Flat ends: a dash is as long as the pattern says, not lengthened by its caps.
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
    }
    return pen;
}

} // namespace

QPen curvePen(int body, presentation::Quantity quantity) {
    return linePen(bodyColour(body), presentation::DashPattern(quantity));
}

QPen cursorPen() {
    return linePen(colour(presentation::CursorColour), presentation::CursorDashes());
}

QString axisLabel(presentation::Chart chart) {
    QString title = fromView(presentation::ChartTitle(chart));
    // "Hastighet v (m/s, positiv nedåt)" upright beside the chart would be as long as the
    // chart is high.
    title.replace(QStringLiteral(", "), QStringLiteral(",\n"));
    return title;
}

} // namespace diagramlook

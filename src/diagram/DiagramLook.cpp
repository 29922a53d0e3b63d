#include "DiagramLook.h"

#include <QList>

namespace diagramlook {

QPen curvePen(int body, presentation::Quantity quantity) {
    QPen pen(bodyColour(body));
    pen.setWidthF(presentation::CurveWidth);
    const std::vector<double> dashes = presentation::DashPattern(quantity);
    if (!dashes.empty()) {
        // A dash starts flat at its end: the pattern is its length, not a rounded one's.
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
    }
    return pen;
}

QString axisLabel(presentation::Chart chart) {
    QString title = fromView(presentation::ChartTitle(chart));
    // "Hastighet v (m/s, positiv nedåt)" upright beside the chart would be as long as the
    // chart is high.
    title.replace(QStringLiteral(", "), QStringLiteral(",\n"));
    return title;
}

} // namespace diagramlook

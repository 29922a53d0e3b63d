#include "DiagramPlacement.h"

#include <algorithm>

namespace {

// Gap between the diagram and what it must leave in sight.
constexpr int Gap = 8;

// The client height in the work area, as tall as designed if there is room.
int clientHeight(const DiagramPlacementInput& in) {
    return std::min(in.designed.height(), in.available.height() - in.frame.height());
}

} // namespace

std::optional<DiagramPlacement> PlaceDiagram(const DiagramPlacementInput& in) {
    const int height = clientHeight(in);
    if (height < in.least.height()) {
        return std::nullopt;
    }
    const int top = in.available.top();
    // A frame of `room` pixels' width beside the main window, from x = left.
    const auto fits = [&](int room) { return room - in.frame.width() >= in.least.width(); };
    const auto width = [&](int room) {
        return std::min(in.designed.width(), room - in.frame.width());
    };

    const QRect main = in.mainFrame.intersected(in.available);
    const int right = in.available.right() + 1 - (main.right() + 1);
    const int left = main.left() - in.available.left();
    DiagramPlacement placed;
    placed.besideMain = true;
    if (fits(right) && right >= left) {
        placed.diagram = QRect(main.right() + 1, top, width(right), height);
        return placed;
    }
    if (fits(left)) {
        const int w = width(left);
        placed.diagram = QRect(main.left() - w - in.frame.width(), top, w, height);
        return placed;
    }
    // Room for both if the main window stands at the work area's left edge.
    const int both = in.available.width() - in.mainFrame.width();
    if (fits(both)) {
        const int y = std::clamp(
            in.mainFrame.top(), in.available.top(),
            std::max(in.available.top(), in.available.bottom() + 1 - in.mainFrame.height()));
        placed.mainTo = QPoint(in.available.left(), y);
        placed.diagram =
            QRect(in.available.left() + in.mainFrame.width(), top, width(both), height);
        return placed;
    }
    // A main window that fills the screen: between the ball's column and the panel.
    const int from = std::max(in.ballColumn.right() + 1 + Gap, in.available.left());
    const int to = std::min(in.panel.left() - Gap, in.available.right() + 1);
    if (fits(to - from)) {
        placed.besideMain = false;
        const int w = width(to - from);
        // Centred in the strip, so the ball and the panel keep the same distance from it.
        const int x = from + (to - from - w - in.frame.width()) / 2;
        placed.diagram = QRect(x, top, w, height);
        return placed;
    }
    return std::nullopt;
}

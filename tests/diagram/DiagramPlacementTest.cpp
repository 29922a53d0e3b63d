#include "DiagramPlacement.h"
#include "DiagramWindow.h"

#include <gtest/gtest.h>

namespace {

// The main window as it stands: 862 × 606 inside a frame of 4 px and a 24 px title bar,
// the ball's column at 240 px of its client area and the panel 257 px wide at its right.
struct Scene {
    const char* name;
    QRect available;
    QRect mainFrame;
    bool fullScreen;
};

DiagramPlacementInput inputFor(const Scene& s) {
    const QPoint client =
        s.fullScreen ? s.mainFrame.topLeft() : s.mainFrame.topLeft() + QPoint(4, 24);
    const int clientWidth = s.fullScreen ? s.mainFrame.width() : s.mainFrame.width() - 8;
    DiagramPlacementInput in;
    in.available = s.available;
    in.mainFrame = s.mainFrame;
    in.ballColumn = QRect(client.x() + 240, s.available.top(), 31, s.available.height());
    in.panel = QRect(client.x() + clientWidth - 13 - 257, client.y() + 16, 257, 560);
    in.designed = TDiagramWindow::DesignedSize;
    in.least = TDiagramWindow::CompactSize;
    in.frame = TDiagramWindow::FrameAllowance;
    return in;
}

QRect frameOf(const DiagramPlacement& p) {
    return QRect(p.diagram.topLeft(), p.diagram.size() + TDiagramWindow::FrameAllowance);
}

} // namespace

// On the two common screens, windowed (anywhere on the screen) and full screen, the diagram
// opens at a readable size inside the work area, and covers neither the ball's column nor
// the panel, wherever the main window ends up.
TEST(DiagramPlacement, LeavesTheBallAndThePanelInSight) {
    const QRect small(0, 0, 1366, 740);  // 1366 × 768 with a 28 px task bar
    const QRect large(0, 0, 1920, 1040); // 1920 × 1080 with a 40 px task bar
    const Scene scenes[] = {
        {"1366 windowed, centred", small, QRect(248, 67, 870, 634), false},
        {"1366 windowed, at the left", small, QRect(0, 0, 870, 634), false},
        {"1366 windowed, at the right", small, QRect(496, 50, 870, 634), false},
        {"1366 full screen", QRect(0, 0, 1366, 768), QRect(0, 0, 1366, 768), true},
        {"1920 windowed, centred", large, QRect(525, 203, 870, 634), false},
        {"1920 windowed, at the left", large, QRect(0, 0, 870, 634), false},
        {"1920 full screen", QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), true},
    };
    for (const Scene& s : scenes) {
        SCOPED_TRACE(s.name);
        const DiagramPlacementInput in = inputFor(s);
        const std::optional<DiagramPlacement> placed = PlaceDiagram(in);
        ASSERT_TRUE(placed.has_value());
        const QPoint shift = placed->mainTo ? *placed->mainTo - s.mainFrame.topLeft() : QPoint();
        const QRect frame = frameOf(*placed);
        EXPECT_TRUE(s.available.contains(frame));
        EXPECT_GE(placed->diagram.width(), TDiagramWindow::CompactSize.width());
        EXPECT_GE(placed->diagram.height(), TDiagramWindow::CompactSize.height());
        EXPECT_FALSE(frame.intersects(in.ballColumn.translated(shift.x(), 0)));
        EXPECT_FALSE(frame.intersects(in.panel.translated(shift)));
        if (placed->besideMain) {
            EXPECT_FALSE(frame.intersects(s.mainFrame.translated(shift)));
        }
        EXPECT_EQ(placed->besideMain, !s.fullScreen);
        if (placed->mainTo) {
            EXPECT_TRUE(s.available.contains(s.mainFrame.translated(shift)));
        }
    }
}

// Where the designed size fits beside the main window, it gets it.
TEST(DiagramPlacement, TakesTheDesignedSizeWhereThereIsRoom) {
    const std::optional<DiagramPlacement> placed = PlaceDiagram(
        inputFor({"2560 at the left", QRect(0, 0, 2560, 1400), QRect(0, 100, 870, 634), false}));
    ASSERT_TRUE(placed.has_value());
    EXPECT_EQ(placed->diagram.size(), TDiagramWindow::DesignedSize);
    EXPECT_FALSE(placed->mainTo.has_value());
}

// A screen with room for neither: the caller falls back to fitting the diagram in.
TEST(DiagramPlacement, NoPlaceOnAScreenTooSmall) {
    EXPECT_FALSE(PlaceDiagram(inputFor({"800 full screen", QRect(0, 0, 800, 600),
                                        QRect(0, 0, 800, 600), true}))
                     .has_value());
}

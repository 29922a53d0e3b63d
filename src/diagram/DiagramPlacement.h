// Where the diagram window opens so that it leaves the ball's path and the side panel in
// sight: beside the main window where the screen has room (moving the main window to the
// screen's edge if that makes the room), else, over a main window that fills the screen, in
// the part of the scene between the ball's column and the panel, which the ball never uses.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

struct DiagramPlacementInput {
    QRect available;  // the work area of the main window's screen
    QRect mainFrame;  // the main window with its frame, in screen coordinates
    QRect ballColumn; // screen x range the ball moves in (its left and right edges)
    QRect panel;      // the side panel, in screen coordinates
    QSize designed;   // the diagram's size where there is room
    QSize least;      // the least size at which its charts stay readable
    QSize frame;      // room for the window manager's frame around the diagram
};

struct DiagramPlacement {
    QRect diagram;                // top left of its frame, and the size of its client area
    std::optional<QPoint> mainTo; // where the main window's frame moves to, if it must
    bool besideMain = false;      // false: over the unused part of the scene
};

// std::nullopt when neither beside nor over the scene has the least room.
std::optional<DiagramPlacement> PlaceDiagram(const DiagramPlacementInput& in);

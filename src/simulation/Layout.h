// The window's scene at its designed size, in client pixels, and the timer's interval. The
// window lays itself out with these numbers and the table tool runs the step on the same
// scene, so the two agree tick for tick.
#pragma once

#include "Simulation.h"

#include <cstdint>

namespace Layout {

inline constexpr std::int32_t ClientWidth = 862;
inline constexpr std::int32_t ClientHeight = 606;
// The whole window with the frame and title bar of the platform it was designed on.
inline constexpr std::int32_t OuterHeight = 640;

// The ball's picture (31 x 31) and where it starts.
inline constexpr std::int32_t BallLeft = 240;
inline constexpr std::int32_t BallTop = 72;
inline constexpr std::int32_t BallSize = 31;

// The ground strip's picture (871 x 62); its bottom edge lies 2 px below the client area, so
// its top is at 546 in the designed window.
inline constexpr std::int32_t GroundLeft = -176;
inline constexpr std::int32_t GroundWidth = 871;
// The edge piece where the ground ends; its bottom edge too lies 2 px below the client area.
inline constexpr std::int32_t EdgeLeft = 692;
inline constexpr std::int32_t BottomOverhang = 2;

inline constexpr std::uint32_t TimerIntervalMs = 10;

// The credit line in the bottom-left corner: 10 px high, its bottom edge 1 px below the client
// area.
inline constexpr std::int32_t CreditHeight = 10;
inline constexpr std::int32_t CreditBottomOverhang = 1;

// A rectangle in its container's pixels.
struct Box {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The side panel and what it holds, in the panel's (or a group's) own pixels. The desktop
// window and the browser page both lay it out from here.
namespace Panel {
inline constexpr std::int32_t Width = 257;
inline constexpr std::int32_t Height = 585;
// The panel keeps its top 16 px below the client area's top and its right edge 13 px inside
// the client area's right edge.
inline constexpr std::int32_t Top = 16;
inline constexpr std::int32_t RightMargin = 13;

inline constexpr Box BodyGroup{16, 16, 225, 217};
inline constexpr Box MotionGroup{16, 248, 225, 153};
inline constexpr Box BallGroup{16, 424, 225, 105};
inline constexpr Box PauseButton{14, 544, 75, 25};

// In the body group: the list, with rows 16 px high.
inline constexpr Box BodyList{8, 32, 209, 169};
inline constexpr std::int32_t BodyRowHeight = 16;

// Caption labels end at this x and are 16 px high, as are the unit labels.
inline constexpr std::int32_t CaptionRight = 105;
inline constexpr std::int32_t LabelHeight = 16;

// In the motion group: five rows of caption, readout and unit (time, velocity, kinetic
// energy, acceleration, height, from the top).
inline constexpr std::int32_t ReadoutRowTops[5] = {32, 56, 80, 104, 128};
inline constexpr std::int32_t ReadoutLeft = 112;
inline constexpr std::int32_t ReadoutWidth = 65;
inline constexpr std::int32_t ReadoutHeight = 13;
inline constexpr std::int32_t ReadoutUnitLeft = 184;

// In the ball group: the bounce factor and mass fields, their captions 4 px lower.
inline constexpr std::int32_t FieldLeft = 114;
inline constexpr std::int32_t FieldWidth = 49;
inline constexpr std::int32_t FieldHeight = 24;
inline constexpr std::int32_t BounceFieldTop = 32;
inline constexpr std::int32_t MassFieldTop = 72;
inline constexpr std::int32_t FieldCaptionDrop = 4;
inline constexpr std::int32_t FieldUnitLeft = 171;
} // namespace Panel

// The step's view of the scene right after start-up.
constexpr SceneGeometry DesignedScene() {
    SceneGeometry scene;
    scene.ClientHeight = ClientHeight;
    scene.OuterHeight = OuterHeight;
    scene.BallTop = BallTop;
    scene.BallLeft = BallLeft;
    scene.BallHeight = BallSize;
    scene.GroundLeft = GroundLeft;
    scene.GroundWidth = GroundWidth;
    return scene;
}

} // namespace Layout

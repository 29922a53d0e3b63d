// The window's scene at its designed size, in client pixels, and the timer's interval. The
// window lays itself out with these numbers and the table tool runs the step on the same
// scene, so the two agree tick for tick. The side panel's boxes are the presentation room's
// (presentation/PanelLayout.h): the step never reads them.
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

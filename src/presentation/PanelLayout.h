// The side panel's designed boxes, in the panel's (or a group's) own pixels. The desktop's side
// panel and the browser page's both lay themselves out from here; the step never reads them
// (the scene it needs is simulation/Layout.h).
#pragma once

#include <cstdint>

namespace presentation {

// A rectangle in its container's pixels.
struct Box {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

namespace PanelLayout {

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

// In the motion group: the tops of the readout rows (PanelRows.h's ReadoutRows, in their
// order), each a caption, a readout and a unit.
inline constexpr std::int32_t ReadoutRowTops[5] = {32, 56, 80, 104, 128};
inline constexpr std::int32_t ReadoutLeft = 112;
inline constexpr std::int32_t ReadoutWidth = 65;
inline constexpr std::int32_t ReadoutHeight = 13;
inline constexpr std::int32_t ReadoutUnitLeft = 184;

// In the ball group: the tops of the field rows (PanelRows.h's FieldRows, in their order), the
// captions and units 4 px lower than their fields.
inline constexpr std::int32_t FieldRowTops[2] = {32, 72};
inline constexpr std::int32_t FieldLeft = 114;
inline constexpr std::int32_t FieldWidth = 49;
inline constexpr std::int32_t FieldHeight = 24;
inline constexpr std::int32_t FieldCaptionDrop = 4;
inline constexpr std::int32_t FieldUnitLeft = 171;

} // namespace PanelLayout

} // namespace presentation

#pragma once
// The view of a paper-space viewport as R13 and R14 keep it: extended data of the application
// "ACAD" holding the string "MVIEW", then a list ("{" ... "}") of the items below in this order,
// ending with a list of the names of the layers frozen in the viewport (1003 each) and the
// list's closing "}". Angles are in radians. The reader (map/map_entities.cpp) and the writer
// (write/write_entities.cpp) both walk this one description.
#include <cstdint>

namespace kit::dwg::detail::mview {

enum Item : int {
    ListOpen, DataVersion, Target, Direction, Twist, ViewHeight, CenterX, CenterY, Lens, FrontClip, BackClip,
    ViewMode, CircleZoom, FastZoom, UcsIcon, SnapOn, GridOn, SnapStyle, SnapIsoPair, SnapAngle, SnapBaseX,
    SnapBaseY, SnapSpacingX, SnapSpacingY, GridSpacingX, GridSpacingY, HiddenInPlot, ItemCount
};

// The extended data code of each item.
inline constexpr int kCodes[ItemCount] = {
    1002, 1070, 1010, 1010, 1040, 1040, 1040, 1040, 1040, 1040, 1040, 1070, 1070, 1070,
    1070, 1070, 1070, 1070, 1070, 1040, 1040, 1040, 1040, 1040, 1040, 1040, 1070,
};

inline constexpr int kDataVersion = 16;
inline constexpr char kName[] = "MVIEW";

// The switches of the list that later releases keep in the viewport's status flags (group 90).
struct Switches {
    int viewMode = 0;  // perspective, front and back clip, UCS follow, front clip not at eye
    int ucsIcon = 0;   // 1 shown, 2 at the origin
    bool snap = false, grid = false, isometric = false, hiddenInPlot = false;
    int isoPair = 0;
};

// The status flags of the switches. R2000 keeps "always on" (32768), "grid beyond limits" and
// "adaptive grid" (262144, 524288) set on the viewports of older drawings.
inline int32_t statusOf(const Switches& s)
{
    return (s.viewMode & 0x1F) | (s.ucsIcon & 1 ? 32 : 0) | (s.ucsIcon & 2 ? 64 : 0) | (s.snap ? 256 : 0)
           | (s.grid ? 512 : 0) | (s.isometric ? 1024 : 0) | (s.hiddenInPlot ? 2048 : 0) | ((s.isoPair & 3) << 12)
           | 32768 | 262144 | 524288;
}

inline Switches switchesOf(int32_t status)
{
    Switches s;
    s.viewMode = status & 0x1F;
    s.ucsIcon = (status & 32 ? 1 : 0) | (status & 64 ? 2 : 0);
    s.snap = status & 256;
    s.grid = status & 512;
    s.isometric = status & 1024;
    s.hiddenInPlot = status & 2048;
    s.isoPair = (status >> 12) & 3;
    return s;
}

}  // namespace kit::dwg::detail::mview

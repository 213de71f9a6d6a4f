#pragma once

#include <QRect>
#include <QRegion>

#include <optional>

// Where the sidebar hangs: from the top edge of a screen, mostly above it while closed, dragged
// sideways only, and never closer than kEdgeMargin to either side of that screen.
namespace SidebarGeometry {

constexpr int kWidth = 270;
constexpr int kHeight = 345;
constexpr int kTabSize = 30;
// Closed, only the lower 25 pixels, the tab, are on the screen.
constexpr int kClosedTop = -320;
constexpr int kOpenTop = 0;
constexpr int kEdgeMargin = 30;
constexpr int kDefaultGapRight = 100;

// The window's shape: the panel, kTabSize less high than the window, and the tab at its lower
// left corner.
QRegion Shape();

// The left edge nearest to left that the screen allows.
int AllowedLeft(const QRect &screen, int left);
// Where the sidebar hangs until the user drags it elsewhere.
int DefaultLeft(const QRect &screen);

// The slide's next top, relative to the screen's top: opening moves down 8 pixels at a time
// from kClosedTop to kOpenTop, closing up one pixel at a time to kClosedTop. Nothing once there.
std::optional<int> NextSlideTop(int top, bool opening);

} // namespace SidebarGeometry

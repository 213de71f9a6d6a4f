/*
 * Pure arithmetic in screen coordinates for the sidebar's outline, sideways limits and slide
 * steps; it keeps no state.
 */
#include "SidebarGeometry.h"

#include <algorithm>

namespace SidebarGeometry {

namespace {

constexpr int kOpeningStep = 8;
// The opening slide goes on while the top is above this.
constexpr int kOpeningEnd = 2;

} // namespace

QRegion Shape()
{
    return QRegion(0, 0, kWidth, kHeight - kTabSize) + QRegion(0, kHeight - kTabSize, kTabSize, kTabSize);
}

int AllowedLeft(const QRect &screen, int left)
{
    const int lowest = screen.left() + kEdgeMargin + 1;
    // QRect::right() is left + width - 1, hence the + 1. A 1920 wide screen at 0 allows 31 to
    // 1620.
    const int highest = screen.right() + 1 - kEdgeMargin - kWidth;
    return std::max(lowest, std::min(left, highest));
}

int DefaultLeft(const QRect &screen)
{
    return screen.right() + 1 - kWidth - kDefaultGapRight;
}

std::optional<int> NextSlideTop(int top, bool opening)
{
    if (opening) {
        const int next = top + kOpeningStep;
        // From -320, forty steps reach 0; the next would be 8, so the slide ends.
        return next < kOpeningEnd ? std::optional(next) : std::nullopt;
    }
    return top > kClosedTop ? std::optional(top - 1) : std::nullopt;
}

} // namespace SidebarGeometry

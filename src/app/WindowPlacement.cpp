/*
 * Turns stored window settings into a position and size that fit a screen, and writes them back. A
 * rectangle here has the left and top of the outer frame but the width and height of the content
 * inside it, so the frame's margins are added whenever it is measured against a screen.
 * PlacementFromSettings reads the values and passes them through KeptWhole, which picks the screen
 * and then shrinks and moves the window.
 */
#include "WindowPlacement.h"

#include "core/SettingKeys.h"

#include <algorithm>
#include <cmath>

namespace {

// The screen that holds the largest part of the frame; the first one when none holds any.
QRect screenHolding(const QRect &frame, const QList<QRect> &screens)
{
    QRect best = screens.value(0);
    // Starting at 0 with a strict comparison keeps the first screen when nothing overlaps, and the
    // earlier one when two share equal areas.
    qint64 bestArea = 0;
    for (const QRect &screen : screens) {
        const QRect shared = screen.intersected(frame);
        const qint64 area = qint64(shared.width()) * shared.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

// Made no larger than the screen, frame included, and moved onto it.
QRect keptWholeOn(const QRect &window, const QRect &screen, const QMargins &frame)
{
    const int width = std::min(window.width(), screen.width() - frame.left() - frame.right());
    const int height = std::min(window.height(), screen.height() - frame.top() - frame.bottom());
    const int outerWidth = width + frame.left() + frame.right();
    const int outerHeight = height + frame.top() + frame.bottom();
    // The sizes above leave the outer frame no larger than the screen, so the upper bound cannot
    // fall below the lower one, as std::clamp requires. On a screen 1920 wide starting at 0, a
    // width of 800 with side margins of 8 gives 816, so a left of 1800 becomes 1104.
    const int left = std::clamp(window.left(), screen.left(), screen.left() + screen.width() - outerWidth);
    const int top = std::clamp(window.top(), screen.top(), screen.top() + screen.height() - outerHeight);
    return QRect(left, top, width, height);
}

} // namespace

WindowPlacement PlacementFromSettings(const SettingsDocument &settings, const QList<QRect> &screens,
                                      const QMargins &frame)
{
    using namespace Preferences;
    const QRect screen = screens.value(0);
    WindowPlacement placement;
    placement.maximized = WindowMaximized.read(settings);
    int height = int(WindowHeight.read(settings));
    int width = int(WindowWidth.read(settings));
    // The centre serves only as the fallback for a position that was not stored: width 800 on a
    // screen 1920 wide gives 560.
    const int centredLeft = screen.left() + int(std::lround((screen.width() - width) / 2.0));
    const int centredTop = screen.top() + int(std::lround((screen.height() - height) / 2.0));
    int left = int(WindowLeft.read(settings, centredLeft));
    int top = int(WindowTop.read(settings, centredTop));
    if (screen.width() < width || screen.height() < height) {
        width = int(WindowWidth.defaultValue);
        height = int(WindowHeight.defaultValue);
    }
    placement.geometry = KeptWhole(QRect(std::max(left, 0), std::max(top, 0), width, height), screens, frame);
    return placement;
}

QRect KeptWhole(const QRect &window, const QList<QRect> &screens, const QMargins &frame)
{
    // Without a screen there is nothing to fit to, so the window comes back unchanged.
    if (screens.isEmpty())
        return window;
    const QRect outer = window.adjusted(0, 0, frame.left() + frame.right(), frame.top() + frame.bottom());
    return keptWholeOn(window, screenHolding(outer, screens), frame);
}

void StorePlacement(SettingsDocument &settings, const WindowPlacement &placement)
{
    using namespace Preferences;
    WindowLeft.write(settings, placement.geometry.left());
    WindowTop.write(settings, placement.geometry.top());
    WindowHeight.write(settings, placement.geometry.height());
    WindowWidth.write(settings, placement.geometry.width());
    WindowMaximized.write(settings, placement.maximized);
}

#include "WindowPlacement.h"
#include "core/SettingKeys.h"

#include <cmath>

WindowPlacement PlacementFromSettings(const SettingsDocument &settings, const QSize &screen)
{
    using namespace Preferences;
    WindowPlacement placement;
    placement.maximized = WindowMaximized.read(settings);
    int height = int(WindowHeight.read(settings));
    int width = int(WindowWidth.read(settings));
    const int centredLeft = int(std::lround((screen.width() - width) / 2.0));
    const int centredTop = int(std::lround((screen.height() - height) / 2.0));
    int left = int(WindowLeft.read(settings, centredLeft));
    int top = int(WindowTop.read(settings, centredTop));
    if (screen.width() < width || screen.height() < height) {
        width = int(WindowWidth.defaultValue);
        height = int(WindowHeight.defaultValue);
    }
    placement.geometry = QRect(std::max(left, 0), std::max(top, 0), width, height);
    return placement;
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

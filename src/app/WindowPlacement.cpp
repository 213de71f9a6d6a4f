#include "WindowPlacement.h"
#include "storage/SettingsDocument.h"

#include <cmath>

namespace {

constexpr int kDefaultWidth = 1000;
constexpr int kDefaultHeight = 720;
const QString kSection = QString::fromLatin1(SettingsDocument::kPosition);

} // namespace

WindowPlacement PlacementFromSettings(const SettingsDocument &settings, const QSize &screen)
{
    WindowPlacement placement;
    placement.maximized = settings.readBool(kSection, QStringLiteral("Maximized"), false);
    int height = int(settings.readInteger(kSection, QStringLiteral("Height"), kDefaultHeight));
    int width = int(settings.readInteger(kSection, QStringLiteral("Width"), kDefaultWidth));
    const int centredLeft = int(std::lround((screen.width() - width) / 2.0));
    const int centredTop = int(std::lround((screen.height() - height) / 2.0));
    int left = int(settings.readInteger(kSection, QStringLiteral("Left"), centredLeft));
    int top = int(settings.readInteger(kSection, QStringLiteral("Top"), centredTop));
    if (screen.width() < width || screen.height() < height) {
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    placement.geometry = QRect(std::max(left, 0), std::max(top, 0), width, height);
    return placement;
}

void StorePlacement(SettingsDocument &settings, const WindowPlacement &placement)
{
    settings.writeInteger(kSection, QStringLiteral("Left"), placement.geometry.left());
    settings.writeInteger(kSection, QStringLiteral("Top"), placement.geometry.top());
    settings.writeInteger(kSection, QStringLiteral("Height"), placement.geometry.height());
    settings.writeInteger(kSection, QStringLiteral("Width"), placement.geometry.width());
    settings.writeBool(kSection, QStringLiteral("Maximized"), placement.maximized);
}

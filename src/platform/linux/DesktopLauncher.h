#pragma once

#include <QString>

// A launcher for the program on the user's desktop.
namespace DesktopLauncher {

// The desktop folder as xdg-user-dir tells it; ~/Desktop when the command is missing or fails.
QString desktopFolder();
// Writes "<program's file name>.desktop" into desktopFolder, starting program in its own folder.
// True when a launcher was written; false when one of that name exists already (it is left
// alone) or it cannot be written.
bool create(const QString &program, const QString &desktopFolder);

} // namespace DesktopLauncher

#pragma once

#include <QString>

class DesktopPort;

// The lower-case executable name of the process whose window has the focus; empty when there is
// no such window or its process cannot be told.
QString GetForegroundExeName(DesktopPort &desktop);

// Whether the executable is the desktop's shell: a file manager or the desktop itself, where a
// pasted picture should arrive as a file.
bool IsShellExeName(const QString &lowerExeName);

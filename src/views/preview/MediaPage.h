#pragma once

#include <QString>

// The page that plays a media file: an embedded player for the file, centred. The path is
// written as an escaped attribute value, so no file name can add markup or script to the page.
QString MediaPage(const QString &path);

// Writes the page to settingsFolder + "playable.html" in the system's 8-bit encoding, replacing
// it. Returns the path, empty when it cannot be written.
QString SaveMediaPage(const QString &page, const QString &settingsFolder);

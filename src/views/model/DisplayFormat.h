#pragma once

#include <QString>

// Turns the settings' date and time patterns (d, m, yyyy, h, nn, "ampm"; doubled letters give
// two digits) into a QDateTime format, e.g. "dd/mm/yyyy" + "hh:nn" -> "dd/MM/yyyy hh:mm".
QString LastUsedDisplayFormat(const QString &dateFormat, const QString &timeFormat);

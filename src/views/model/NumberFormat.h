#pragma once

#include <QString>

// Formats a number by a display pattern such as ",0.00" or ",0 Items": the run of "#", "0", ","
// and "." is the number (a "," asks for thousands separators, the zeros after "." give the
// decimals); the text around it is kept.
QString FormatNumber(const QString &pattern, double value);

#pragma once

#include "CaptureSession.h"

#include <vector>

// Prints the capture benchmark's table as it goes, then the goals and the peer's figures.
void PrintCaptureHeading(const QString &corpus, const CaptureSettings &settings, const QString &buildType);
void PrintCaptureRow(const SizeFigures &figures, int rounds);
void PrintCaptureGoals(const QString &corpus, const std::vector<SizeFigures> &sizes);

#pragma once

class QApplication;

// The program's look: a light blue scheme on the Fusion style, the same on every desktop.
void ApplyLook(QApplication &app);

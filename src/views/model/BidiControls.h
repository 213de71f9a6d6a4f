#pragma once

#include <QString>

// Text from outside as a cell, a list or a menu shows it. Bidirectional formatting controls
// (embeddings, overrides, isolates and their ends) would reorder what is shown, so that a caption
// "\u202Egnp.exe" reads "exe.png": each is shown as its code, "[U+202E]", instead. Only the
// display changes; a text without such controls comes back as it is.
QString WithBidiControlsShown(const QString &text);

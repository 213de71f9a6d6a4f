#pragma once

#include "platform/HotKeyPort.h"

#include <QString>

#include <optional>

// The combination a "HotKey" setting names ("CTRL+ALT+V": first modifier, second modifier, key),
// or nothing for "++" and for a text without a key. The text is taken as the settings dialog
// writes it: a modifier named twice counts twice, and a key that is not F1-F12, an upper-case
// letter or a digit gives key code 0.
std::optional<HotKeyCombination> ParseHotKey(const QString &text);

// SHIFT alone with a letter or a digit: held as a hot key, that character can no longer be
// typed in any program.
bool TypesACharacter(const HotKeyCombination &keys);

// Drops the hot key, then registers the one the text names, if any. False only when the system
// refused the combination (another program holds it); the port remembers that.
bool RegisterGlobalHotKey(HotKeyPort &port, const QString &text);

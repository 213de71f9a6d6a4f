#pragma once

#include <QStringList>

// The stored hot key: first modifier, "+", second modifier, "+", key, each as the settings
// dialog's boxes show it ("CTRL+ALT+V", "CTRL++F9"; "++" is no hot key).
namespace HotKeyText {

// The entries of the two modifier boxes and of the key box, the empty entry first.
QStringList modifierEntries();
QStringList keyEntries();
// The three parts: the text before the first "+", the text before the next "+", the rest.
QStringList split(const QString &text);
QString join(const QString &modifier1, const QString &modifier2, const QString &key);
// The parts that are there, as a user reads them: "CTRL++F9" is "CTRL+F9".
QString readable(const QString &text);

} // namespace HotKeyText

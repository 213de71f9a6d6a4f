/*
 * Turns the text of a hot key setting into modifiers and a key code and hands them to the port.
 * ParseHotKey cuts up to two modifiers off the front and takes the rest as the key.
 */
#include "GlobalHotKey.h"

namespace {

int modifierValue(QStringView name)
{
    if (name == u"CTRL")
        return HotKeyCombination::kControl;
    if (name == u"ALT")
        return HotKeyCombination::kAlt;
    if (name == u"SHIFT")
        return HotKeyCombination::kShift;
    return 0;
}

int keyCode(const QString &key)
{
    for (int n = 1; n <= 12; ++n) {
        // The F keys are tried first because the test below looks at one character and would take
        // F5 for the letter F. F5 gives kF1 + 4.
        if (key == u'F' + QString::number(n))
            return HotKeyCombination::kF1 + n - 1;
    }
    const QChar first = key.at(0);
    if ((first >= u'A' && first <= u'Z') || (first >= u'0' && first <= u'9'))
        return first.unicode();
    return 0;
}

// The text before the first "+", which goes with it; without a "+" nothing is taken ("F5" alone
// is the key with no modifier).
QStringView takePart(QStringView &rest)
{
    const qsizetype plus = rest.indexOf(u'+');
    if (plus < 0)
        return {};
    const QStringView part = rest.first(plus);
    rest = rest.sliced(plus + 1);
    return part;
}

} // namespace

std::optional<HotKeyCombination> ParseHotKey(const QString &text)
{
    if (text == u"++")
        return std::nullopt;
    QStringView rest(text);
    HotKeyCombination keys;
    keys.modifiers = modifierValue(takePart(rest));
    keys.modifiers += modifierValue(takePart(rest));
    // keyCode reads the first character, so an empty rest, as in "CTRL+ALT+", must stop here.
    if (rest.isEmpty())
        return std::nullopt;
    keys.keyCode = keyCode(rest.toString());
    return keys;
}

bool TypesACharacter(const HotKeyCombination &keys)
{
    const bool letter = keys.keyCode >= 'A' && keys.keyCode <= 'Z';
    const bool digit = keys.keyCode >= '0' && keys.keyCode <= '9';
    return keys.modifiers == HotKeyCombination::kShift && (letter || digit);
}

bool RegisterGlobalHotKey(HotKeyPort &port, const QString &text)
{
    // The old key is dropped before parsing, so a text without a key leaves none registered, which
    // counts as success.
    port.unregisterHotKey();
    const std::optional<HotKeyCombination> keys = ParseHotKey(text);
    return !keys || port.registerHotKey(*keys);
}

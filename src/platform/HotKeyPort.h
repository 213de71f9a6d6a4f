#pragma once

#include <QObject>

// A key combination as the settings name it, free of any keyboard layout: the modifiers as a sum
// (alt 1, control 2, shift 4; a sum of 8 is the logo key) and the key as F1-F12 (112-123), the
// code of an upper-case letter or a digit, or 0 for no key the system knows.
struct HotKeyCombination
{
    static constexpr int kAlt = 1;
    static constexpr int kControl = 2;
    static constexpr int kShift = 4;
    static constexpr int kLogo = 8;
    static constexpr int kF1 = 112;
    static constexpr int kF12 = 123;

    int modifiers = 0;
    int keyCode = 0;

    friend bool operator==(const HotKeyCombination &, const HotKeyCombination &) = default;
};

// A system-wide hot key: one at a time, signalled wherever the keyboard focus is.
class HotKeyPort : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Replaces the hot key. False when the combination cannot be had (another program holds it);
    // isTaken() tells the same until the next registration.
    virtual bool registerHotKey(const HotKeyCombination &keys) = 0;
    // Harmless when none is registered.
    virtual void unregisterHotKey() = 0;
    // The last registration was refused because another program holds the combination.
    virtual bool isTaken() const = 0;

signals:
    void activated();
};

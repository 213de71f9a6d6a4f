/*
 * Keeps hot key registration in memory: a combination is refused when the test has listed it as
 * held, and press() sends the signal whether or not one is registered.
 */
#pragma once

#include "platform/HotKeyPort.h"

#include <QList>

#include <optional>

// Remembers what is registered; the combinations another program holds are set by the test.
class FakeHotKey : public HotKeyPort
{
public:
    QList<HotKeyCombination> heldElsewhere;
    std::optional<HotKeyCombination> registered;
    int registrations = 0;

    bool registerHotKey(const HotKeyCombination &keys) override
    {
        ++registrations;
        m_taken = heldElsewhere.contains(keys);
        // A refused combination leaves the one registered before in place.
        if (!m_taken)
            registered = keys;
        return !m_taken;
    }
    void unregisterHotKey() override
    {
        registered.reset();
        m_taken = false;
    }
    bool isTaken() const override { return m_taken; }
    void press() { emit activated(); }

private:
    bool m_taken = false;
};

#pragma once

#include "platform/HotKeyPort.h"

#include <QAbstractNativeEventFilter>

#include <optional>

// The hot key as a passive grab of the key on the root window, made once for every state of the
// lock keys (Caps, Num and Scroll Lock), so that it fires whichever of them is on.
class X11HotKey : public HotKeyPort, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit X11HotKey(QObject *parent = nullptr);
    ~X11HotKey() override;

    bool registerHotKey(const HotKeyCombination &keys) override;
    void unregisterHotKey() override;
    bool isTaken() const override { return m_taken; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab
    {
        quint8 keycode;
        quint16 modifiers;
    };

    std::optional<Grab> m_grab;
    bool m_taken = false;
};

#pragma once

#include "platform/ClipboardPort.h"

#include <QList>
#include <QObject>

// Stands between the clipboard port and the capture while the history loads. The port watches
// from the program's first moment, but a change kept before the item table is read would land
// in an empty table and rewrite the file (a dialog's event loop during the load delivers it).
// Changes that arrive before open() wait here in order and pass on once it is called, as if
// they had arrived then; a start that takes very long keeps the newest of them.
class ClipboardChangeGate : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype kMostHeld = 32;

    using QObject::QObject;

    void receive(const ClipboardSnapshot &snapshot);
    // The held changes pass, oldest first; from then on every change passes at once.
    void open();

signals:
    void changed(const ClipboardSnapshot &snapshot);

private:
    QList<ClipboardSnapshot> m_held;
    bool m_open = false;
};

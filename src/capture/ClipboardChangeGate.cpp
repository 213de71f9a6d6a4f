#include "ClipboardChangeGate.h"

void ClipboardChangeGate::receive(const ClipboardSnapshot &snapshot)
{
    // While the held ones are handed on, a change delivered by a nested event loop (a question
    // the capture asks) queues behind them.
    if (m_open && m_held.isEmpty()) {
        emit changed(snapshot);
        return;
    }
    if (m_held.size() == kMostHeld)
        m_held.removeFirst();
    m_held.append(snapshot);
}

void ClipboardChangeGate::open()
{
    if (m_open)
        return;
    m_open = true;
    while (!m_held.isEmpty())
        emit changed(m_held.takeFirst());
}

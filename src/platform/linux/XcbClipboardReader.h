#pragma once

#include "platform/ClipboardPort.h"

#include <QObject>

#include <atomic>

class XcbSelectionClient;

// Reads each change of the CLIPBOARD selection on a thread of its own, so that an owner that
// answers slowly or not at all never holds up the window. An owner that does not answer within
// the time-out is asked again once it answers late (or after a growing pause), until a newer
// change replaces its content; changes that come faster than they are read are read once, as
// the newest content.
class XcbClipboardReader : public QObject
{
    Q_OBJECT
public:
    explicit XcbClipboardReader(QObject *parent = nullptr);
    ~XcbClipboardReader() override;

    // Runs until stop(); called on the reading thread.
    void run();
    // From any thread.
    void stop();

signals:
    // Emitted on the reading thread, once per change read.
    void changed(const ClipboardSnapshot &snapshot);

private:
    enum class Result { Read, TimedOut, Superseded, Stopped };
    Result readLatest(XcbSelectionClient &client, int timeoutMs);

    int m_wake[2] = {-1, -1};
};

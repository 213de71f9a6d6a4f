/*
 * Appends each sound path and each alert text to a list in call order, and counts the closings,
 * without playing or showing anything.
 */
#pragma once

#include "platform/Alerts.h"
#include "platform/SoundPort.h"

#include <QStringList>

// Records what would be played or shown.
class RecordingSound : public SoundPort
{
public:
    QStringList played;
    void playToEnd(const QString &path) override { played << path; }
};

class RecordingAlerts : public Alerts
{
public:
    QStringList shown;
    int closed = 0;
    void show(const QString &, const QString &text, const QImage &, int) override { shown << text; }
    void close() override { ++closed; }
};

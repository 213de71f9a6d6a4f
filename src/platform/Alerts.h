#pragma once

#include <QImage>
#include <QString>

// Pop-up notes at the corner of the screen, for progress and failures.
class Alerts
{
public:
    virtual ~Alerts() = default;
    // displayMs 0: shown until close() is called.
    virtual void show(const QString &caption, const QString &text, const QImage &image, int displayMs) = 0;
    virtual void close() = 0;
};

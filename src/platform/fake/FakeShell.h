#pragma once

#include "platform/ShellPort.h"

#include <QList>
#include <QStringList>

// Records what would be opened; the extensions that open are set by the test.
class FakeShell : public ShellPort
{
public:
    QList<QUrl> opened;
    QStringList openableExtensions;

    bool open(const QUrl &url) override
    {
        opened << url;
        return true;
    }
    bool hasOpenCommand(const QString &extension) override
    {
        return openableExtensions.contains(extension, Qt::CaseInsensitive);
    }
};

#pragma once

#include "platform/ShellPort.h"

// Opens through the desktop's default applications (xdg-open and its kin, via Qt); a file type
// opens when an application is associated with its MIME type, its aliases or a parent type.
class XdgShell : public ShellPort
{
public:
    bool open(const QUrl &url) override;
    bool hasOpenCommand(const QString &extension) override;
};

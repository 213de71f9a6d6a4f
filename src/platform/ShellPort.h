#pragma once

#include <QString>
#include <QUrl>

// The desktop's shell: what the user's default applications do with addresses and files.
class ShellPort
{
public:
    virtual ~ShellPort() = default;
    // Opens a web or mail address, or a local file, as a double click in the file manager would.
    virtual bool open(const QUrl &url) = 0;
    // Whether an application is registered to open files with this extension (".txt").
    virtual bool hasOpenCommand(const QString &extension) = 0;
};

#pragma once

#include <QObject>

class FileChangePort;
class SettingsStore;

// The shell change notifier, on while ShellAsSource is set: it follows the setting, and starts
// again whenever the setting is announced.
class FolderWatch : public QObject
{
    Q_OBJECT
public:
    FolderWatch(SettingsStore &settings, FileChangePort &fileChanges, QObject *parent = nullptr);

private:
    void restart();

    SettingsStore &m_settings;
    FileChangePort &m_fileChanges;
};

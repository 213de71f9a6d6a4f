/*
 * Runs the change notifier while ShellAsSource is set: an announced change of that setting stops
 * it and, if the setting reads true, starts it anew.
 */
#include "FolderWatch.h"
#include "core/SettingChanges.h"
#include "core/SettingKeys.h"
#include "core/SettingsStore.h"
#include "platform/FileChangePort.h"

FolderWatch::FolderWatch(SettingsStore &settings, FileChangePort &fileChanges, QObject *parent)
    : QObject(parent), m_settings(settings), m_fileChanges(fileChanges)
{
    connect(&settings, &SettingsStore::changed, this, [this](const SettingChanges &changes) {
        if (changes.contains(Preferences::ShellAsSource))
            restart();
    });
}

void FolderWatch::restart()
{
    // Stopped even when the setting stays on.
    m_fileChanges.stop();
    if (Preferences::ShellAsSource.read(m_settings.document()))
        m_fileChanges.start({});
}

#pragma once

#include "LanguageFile.h"

#include <QDateTime>
#include <QString>

class SettingsDocument;
struct DataFolders;

// TranslateText's lookup: the language the settings name ("Language"; "English" is none), read
// from its file in the settings folder. The file is read again only when its time or size
// changed, so that a lookup costs a look at the file, not a read of it.
class LanguageTranslator
{
public:
    // The folders are followed: a switch of working folder takes its languages along.
    LanguageTranslator(const SettingsDocument &settings, const DataFolders &folders);

    ~LanguageTranslator();
    LanguageTranslator(const LanguageTranslator &) = delete;
    LanguageTranslator &operator=(const LanguageTranslator &) = delete;

    QString translate(const QString &text);
    // Makes this the lookup of TranslateText, until it is destroyed.
    void install();

    // The file of a language, or an empty string for a name that would leave the settings folder.
    static QString fileOf(const QString &settingsFolder, const QString &language);

private:
    const LanguageFile *current();

    const SettingsDocument &m_settings;
    const DataFolders &m_folders;
    QString m_path;
    qint64 m_size = -1;
    QDateTime m_modified;
    LanguageFile m_file;
    bool m_installed = false;
};

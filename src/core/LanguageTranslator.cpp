/*
 * Answers lookups from one cached language file. Each translate call goes through current(), which
 * reads the language setting, derives the path and parses again when path, size or time differ
 * from those remembered. Without a file or a translation the text comes back as given.
 */
#include "LanguageTranslator.h"

#include "DataFolders.h"
#include "SettingKeys.h"
#include "SettingsDocument.h"
#include "Texts.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A language file far larger than any real one is not read whole into memory.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

} // namespace

LanguageTranslator::LanguageTranslator(const SettingsDocument &settings, const DataFolders &folders)
    : m_settings(settings),
      m_folders(folders)
{
}

QString LanguageTranslator::fileOf(const QString &settingsFolder, const QString &language)
{
    if (language.isEmpty() || language.contains(u'/') || language.contains(u'\\') || language.contains(u':')
        || language.contains(QLatin1String("..")))
        return {};
    return settingsFolder + language + QStringLiteral(".clf");
}

QString LanguageTranslator::translate(const QString &text)
{
    const LanguageFile *file = current();
    if (!file)
        return text;
    const QString translation = file->lookup(text);
    return translation.isNull() ? text : translation;
}

LanguageTranslator::~LanguageTranslator()
{
    // The installed lambda holds this, so it must not outlast the object. An instance that was
    // never installed leaves the lookup alone.
    if (m_installed)
        SetTextTranslator({});
}

void LanguageTranslator::install()
{
    SetTextTranslator([this](const QString &text) { return translate(text); });
    m_installed = true;
}

const LanguageFile *LanguageTranslator::current()
{
    const QString language = Preferences::Language.read(m_settings);
    if (language == u"English")
        return nullptr;
    const QString path = fileOf(m_folders.settings, language);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return nullptr;
    if (path != m_path || info.size() != m_size || info.lastModified() != m_modified) {
        QFile file(path);
        // A file that is too large or cannot be opened counts as one without translations. Its
        // path, size and time are remembered all the same, so it is not tried again at each
        // lookup, only once one of them changes.
        m_file = file.size() <= kMaxFileBytes && file.open(QIODevice::ReadOnly) ? LanguageFile::parse(file.readAll())
                                                                                : LanguageFile();
        m_path = path;
        m_size = info.size();
        m_modified = info.lastModified();
    }
    return &m_file;
}

/*
 * Offers English and one entry for each .clf file in the settings folder, and stores the choice.
 * fill() sets up the list without triggering choose(); afterwards a change of the box's text is
 * saved at once, or falls back to English when the translation file is missing.
 */
#include "LanguageChoice.h"

#include "core/AppContext.h"
#include "core/LanguageTranslator.h"
#include "core/SettingKeys.h"
#include "core/Texts.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QScopedValueRollback>

namespace {

const QString kEnglish = QStringLiteral("English");

} // namespace

LanguageChoice::LanguageChoice(AppContext &context, QComboBox &box, QLabel &note, QObject *parent)
    : QObject(parent),
      m_context(context),
      m_box(box),
      m_note(note)
{
    connect(&box, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (!m_filling)
            choose(text);
    });
}

void LanguageChoice::fill()
{
    {
        // Adding the first entry already makes it current and signals a change; unguarded, a
        // stored German would be overwritten with English here.
        const QScopedValueRollback filling(m_filling, true);
        m_box.clear();
        m_box.addItem(kEnglish);
        const QStringList files = QDir(m_context.folders.settings).entryList({QStringLiteral("*.clf")}, QDir::Files);
        for (const QString &file : files)
            m_box.addItem(file.chopped(4));
        // The match ignores case; a stored language with no entry gives -1 and selects English.
        const int stored = m_box.findText(Preferences::Language.read(m_context.settings), Qt::MatchFixedString);
        m_box.setCurrentIndex(stored < 0 ? 0 : stored);
    }
    m_note.clear();
}

void LanguageChoice::choose(const QString &text)
{
    if (text.trimmed().isEmpty())
        return;
    const QString file = LanguageTranslator::fileOf(m_context.folders.settings, text);
    if (text != kEnglish && !file.isEmpty() && QFileInfo(file).isFile()) {
        Preferences::Language.write(m_context.settings, text);
        m_context.saveSettings();
        emit languageChosen();
        return;
    }
    if (text != kEnglish) {
        // The nested call may set the restart note, so the missing-file note has to be written
        // after it.
        m_box.setCurrentIndex(0); // comes back here as English
        m_note.setText(TranslateText(QStringLiteral("Translation file does not exist")));
        return;
    }
    if (Preferences::Language.read(m_context.settings) == kEnglish)
        return;
    Preferences::Language.write(m_context.settings, kEnglish);
    m_context.saveSettings();
    m_note.setText(TranslateText(QStringLiteral("This will require a restart of Stow.it")));
}

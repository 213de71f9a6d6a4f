/*
 * Works out which settings differ between two documents and answers whether a given setting is
 * among them. Section and key are folded into one string both when added and when looked up, so
 * the two sides match whatever their case.
 */
#include "SettingChanges.h"

#include "Preferences.h"

namespace {

QString keyOf(const QString &section, const QString &key)
{
    // The line break keeps the parts apart: "ab" with "c" and "a" with "bc" give different
    // strings.
    return (section + u'\n' + key).toCaseFolded();
}

// Every key of a document, section by section, as the document spells them.
QList<QPair<QString, QString>> keysOf(const SettingsDocument &document)
{
    QList<QPair<QString, QString>> keys;
    for (const QString &section : document.sectionNames())
        for (const auto &[key, value] : document.entries(section))
            if (!key.isEmpty())
                keys.append({section, key});
    return keys;
}

} // namespace

SettingChanges SettingChanges::all()
{
    SettingChanges changes;
    changes.m_all = true;
    return changes;
}

SettingChanges SettingChanges::between(const SettingsDocument &before, const SettingsDocument &after)
{
    SettingChanges changes;
    // Both documents are walked because a removed key appears only in the first and an added one
    // only in the second. Shared keys are compared twice, which the set absorbs.
    for (const SettingsDocument *document : {&before, &after}) {
        for (const auto &[section, key] : keysOf(*document)) {
            // Presence is compared too, so a key with empty text differs from an absent one.
            const bool same = before.hasKey(section, key) == after.hasKey(section, key)
                              && before.readString(section, key) == after.readString(section, key);
            if (!same)
                changes.add(section, key);
        }
    }
    return changes;
}

void SettingChanges::add(const Setting &setting)
{
    add(setting.sectionName(), setting.keyName());
}

void SettingChanges::add(const QString &section, const QString &key)
{
    m_keys.insert(keyOf(section, key));
}

bool SettingChanges::contains(const Setting &setting) const
{
    return m_all || m_keys.contains(keyOf(setting.sectionName(), setting.keyName()));
}

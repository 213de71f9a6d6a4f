#pragma once

#include <QSet>
#include <QString>

class SettingsDocument;
struct Setting;

// Which settings the running program must follow anew: the keys a change touched, or every key
// at once (a document just loaded). Keys match without regard to case, as the document's do.
class SettingChanges
{
public:
    static SettingChanges all();
    // The keys whose text differs between the two documents, or that only one of them holds.
    static SettingChanges between(const SettingsDocument &before, const SettingsDocument &after);

    void add(const Setting &setting);
    bool contains(const Setting &setting) const;
    bool isEmpty() const { return !m_all && m_keys.isEmpty(); }

private:
    void add(const QString &section, const QString &key);

    bool m_all = false;
    QSet<QString> m_keys; // section and key, case-folded
};

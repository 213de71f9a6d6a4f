/*
 * Keeps the list of group names free of empty names and duplicates, with promoted names first.
 */
#include "GroupNameList.h"

void GroupNameList::setNames(const QStringList &names)
{
    m_names = names;
    m_names.removeAll(QString());
    m_names.removeDuplicates();
}

void GroupNameList::promote(const QString &name)
{
    if (name.isEmpty())
        return;
    m_names.removeAll(name);
    m_names.prepend(name);
}

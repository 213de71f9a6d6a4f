#pragma once

#include <QObject>
#include <QStringList>

// The known group names, most recently used first, offered by the Group editors of both views.
class GroupNameList : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    const QStringList &names() const { return m_names; }
    void setNames(const QStringList &names);
    // Puts a name at the head (moving it there when known); an empty name is never added.
    void promote(const QString &name);

signals:
    // A Group editor took a value: the list is to be stored.
    void editorValueTaken();

private:
    QStringList m_names;
};

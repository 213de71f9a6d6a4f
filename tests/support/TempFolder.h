#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A scratch folder for one test, with small helpers to fill it.
struct TempFolder
{
    QTemporaryDir dir;

    QString path(const QString &name = {}) const { return dir.path() + u'/' + name; }
    QString folder(const QString &name) const
    {
        QDir().mkpath(path(name));
        return path(name) + u'/';
    }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
};

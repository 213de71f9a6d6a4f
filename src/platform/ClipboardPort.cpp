/*
 * Runs the port's virtual writes with a flag raised and copies that flag into each snapshot
 * reported, so only changes reported before the write returns are marked.
 */
#include "ClipboardPort.h"

#include <QScopedValueRollback>

template<typename Write>
void ClipboardPort::writing(Write write)
{
    // The earlier value comes back on leaving the scope, even by an exception.
    const QScopedValueRollback mark(m_writing, true);
    write();
}

void ClipboardPort::setText(const QString &text)
{
    writing([&] { writeText(text); });
}

void ClipboardPort::setNewText(const QString &text)
{
    writeText(text);
}

void ClipboardPort::setHtml(const QString &html, const QString &text)
{
    writing([&] { writeHtml(html, text); });
}

void ClipboardPort::setRichText(const QByteArray &rtf, const QString &text)
{
    writing([&] { writeRichText(rtf, text); });
}

void ClipboardPort::setPicture(const QImage &picture)
{
    writing([&] { writePicture(picture); });
}

void ClipboardPort::setFile(const QString &path)
{
    writing([&] { writeFile(path); });
}

void ClipboardPort::report(ClipboardSnapshot snapshot)
{
    // Replaces whatever value the caller had put in fromWithin.
    snapshot.fromWithin = m_writing;
    emit changed(snapshot);
}

#pragma once

#include "formats/text/KeptUtf8.h"
#include "platform/ClipboardPort.h"

#include <QByteArray>
#include <QHash>
#include <QList>

// Which of the targets (MIME types and X11 names) that a clipboard owner offers are read, and
// what they make together. Text comes from the first of: text/plain;charset=utf-8, UTF8_STRING,
// text/plain, text/plain;charset=utf-16, STRING, and is made as the history keeps it (KeptUtf8).
namespace ClipboardTargets {

// Offered by password managers; its value "secret" means nothing else is to be read.
inline constexpr char kPasswordHint[] = "x-kde-passwordManagerHint";
// Offered with every write of the program's own copy back, so that reading it can tell.
inline constexpr char kOwnCopy[] = "application/x-stowit-copy-back";

enum class TextEncoding { Utf8, Guessed, Utf16, Latin1 };

bool IsSecret(const QByteArray &passwordHint);
// The targets worth reading, at most one per kind of content, in the order they are offered.
QList<QByteArray> Wanted(const QList<QByteArray> &offered);
// The text target among those offered, received in the pieces it arrives in and made into the
// text as the history keeps it as they come: a copy of many megabytes is ready with its last piece.
class TextReceiver
{
public:
    explicit TextReceiver(const QList<QByteArray> &offered);
    // Empty when no text is offered.
    QByteArray target() const { return m_target; }
    void add(QByteArrayView piece);
    // In UTF-8, as the history keeps it; empty when nothing came.
    QByteArray take();

private:
    QByteArray m_target;
    TextEncoding m_encoding = TextEncoding::Utf8;
    KeptUtf8Builder m_utf8;
    QByteArray m_other; // another encoding: decoded once it is all there
};

// The content of one change from what was read of it (targets that were refused are missing) and
// the text that a TextReceiver made of the text target.
ClipboardSnapshot SnapshotOf(const QList<QByteArray> &offered, const QHash<QByteArray, QByteArray> &read,
                             QByteArray keptText);

} // namespace ClipboardTargets

#pragma once

#include "platform/ClipboardPort.h"

#include <QByteArray>
#include <QHash>
#include <QList>

// Which of the targets (MIME types and X11 names) that a clipboard owner offers are read, and
// what they make together. Text comes from the first of: text/plain;charset=utf-8, UTF8_STRING,
// text/plain, text/plain;charset=utf-16, STRING, and is made as the history keeps it (KeptText).
namespace ClipboardTargets {

// Offered by password managers; its value "secret" means nothing else is to be read.
inline constexpr char kPasswordHint[] = "x-kde-passwordManagerHint";
// Offered with every write of the program's own copy back, so that reading it can tell.
inline constexpr char kOwnCopy[] = "application/x-stowit-copy-back";

bool IsSecret(const QByteArray &passwordHint);
// The targets worth reading, at most one per kind of content, in the order they are offered.
QList<QByteArray> Wanted(const QList<QByteArray> &offered);
// The content of one change from what was read of it (targets that were refused are missing).
ClipboardSnapshot SnapshotOf(const QList<QByteArray> &offered, const QHash<QByteArray, QByteArray> &read);

} // namespace ClipboardTargets

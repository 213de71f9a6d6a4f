#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

class QTextCursor;

// Inserts plain text, in the document's own format, with the web and mail addresses in it made
// into links, as a rich-text box with automatic link detection shows them.
void InsertTextWithLinks(QTextCursor &cursor, QStringView text);

// The address a detected link opens: "www." addresses get their scheme.
QUrl LinkAddress(const QString &href);

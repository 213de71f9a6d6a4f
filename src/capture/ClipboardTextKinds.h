#pragma once

#include <QString>

// A web or FTP address: begins with "ftp://", "https://", "http://" or "www.", exact case.
bool IsUrl(const QString &text);

// A bare e-mail address, or one in angle brackets after a display name: a non-empty local part,
// "@", and a domain of at least five characters with at least two after its first dot; only
// ASCII letters, digits, "-", "." and "_" on either side.
bool IsEmailAddress(const QString &text);

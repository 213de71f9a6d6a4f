#pragma once

#include "SideFileForms.h"

#include <QString>

// ContentType codes: at once the kind of an item and the index of its icon in the content-type
// image list. Codes from FirstOwnIcon on are files whose own icon or thumbnail sits there.
namespace ContentCode {
inline constexpr qint32 Text = 0;
inline constexpr qint32 GenericFile = 1;
inline constexpr qint32 Folder = 2;
inline constexpr qint32 PictureFile = 3;
inline constexpr qint32 Url = 4;
inline constexpr qint32 Html = 5;
inline constexpr qint32 RichText = 6;
inline constexpr qint32 FirstOwnIcon = 7;
} // namespace ContentCode

// A file-like item has a side file; a folder item a side folder; the others keep all in the row.
inline bool IsFileLike(qint32 code)
{
    return code == ContentCode::GenericFile || code == ContentCode::PictureFile || code >= ContentCode::FirstOwnIcon;
}

inline SideKind SideKindOf(qint32 code)
{
    return IsFileLike(code) ? SideKind::File : code == ContentCode::Folder ? SideKind::Folder : SideKind::None;
}

// A web or FTP address: begins with "ftp://", "https://", "http://" or "www.", exact case.
bool IsUrl(QStringView text);
bool IsUrl(QByteArrayView utf8);

// A bare e-mail address, or one in angle brackets after a display name: a non-empty local part,
// "@", and a domain of at least five characters with at least two after its first dot; only
// ASCII letters, digits, "-", "." and "_" on either side.
bool IsEmailAddress(QStringView text);
bool IsEmailAddress(QByteArrayView utf8);

// A caption is one line of at most 255 characters: of the given line, control characters and
// line or paragraph separators that are white space (tab, U+0085, U+2028, ...) become a space,
// the others are dropped.
QString CaptionOf(QStringView line);

// The caption of a text: that of its first line (split at CR or LF) that holds more than blanks
// once cleaned, so that a line of control characters alone does not leave it empty. Empty when
// no line has anything to show.
QString TextCaption(QStringView text);

#pragma once

#include <QString>

class AppContext;

// The content-type code of a file item: a new entry of the content-type image list (the
// picture's own 24 x 24 thumbnail, or the icon of the file's type) and its index, or the generic
// file code when none can be had. Every call appends, also for a type met before; Icons.stm is
// written after. Never fails.
qint32 ResolveIcon(AppContext &context, const QString &path);

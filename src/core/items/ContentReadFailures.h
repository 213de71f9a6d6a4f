#pragma once

#include <QString>

#include <functional>

// A content kept in the item table file that cannot be read back as it was stored means the file
// was damaged or changed by another program: the history's owner must hear of it wherever the
// read happened (a preview, a copy back, a write on another thread).
using ContentReadFailureHandler = std::function<void(const QString &why)>;

// One handler for the process, set by its owner; the last one set is used. Safe from any thread.
void SetContentReadFailureHandler(const void *owner, ContentReadFailureHandler handler);
// Takes the owner's handler away (a later owner's stays).
void ClearContentReadFailureHandler(const void *owner);
void ReportContentReadFailure(const QString &why);

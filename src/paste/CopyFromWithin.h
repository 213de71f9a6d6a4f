#pragma once

#include "core/AppContext.h"

// Marks the program's own write of the clipboard for its duration, so that a change reported
// while the write runs is not taken for a copy by another program. The mark goes with the write:
// left standing, it would make the next real copy of HTML, rich text or a picture go unkept.
class CopyFromWithin
{
public:
    explicit CopyFromWithin(AppContext &context)
        : m_context(context)
    {
        m_context.copyFromWithin = true;
    }
    ~CopyFromWithin() { m_context.copyFromWithin = false; }
    CopyFromWithin(const CopyFromWithin &) = delete;
    CopyFromWithin &operator=(const CopyFromWithin &) = delete;

private:
    AppContext &m_context;
};

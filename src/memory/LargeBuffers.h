#pragma once

#include <QByteArray>
#include <QtGlobal>

// A buffer of many megabytes costs a page fault per 4 KB the first time it is written, which on
// a virtual machine can take longer than filling it. Asking for huge pages before the first
// write makes that one fault per 2 MB. Smaller buffers, and systems without huge pages, are left
// as they are.
void PreferHugePages(void *data, qsizetype bytes);

// The size from which PreferHugePages acts.
inline constexpr qsizetype kHugePagesWorthIt = qsizetype(4) << 20;

// Room for `more` bytes at the end of a buffer that grows as data arrives. Past a few megabytes
// the buffer takes address space for hundreds of them in one step, in huge pages: moving a
// buffer each time it doubles costs several times more than filling it, and address space not
// written to costs no memory. squeeze() gives back what was not used.
char *RoomToGrow(QByteArray &bytes, qsizetype more);

#pragma once

typedef struct _XDisplay Display;

// Xlib ends the whole process when one of its connections breaks: its default I/O error handler
// calls exit() on whichever thread met the error. A connection of a worker thread must not do
// that; a connection marked here only stops answering instead, and the worker ends by itself.
// Every other connection (Qt's, of the window thread) keeps the handler it had.
namespace XlibIoErrors {

// From the thread that owns the connection, right after opening it.
void surviveLossOf(Display *display);
// Before the connection is closed.
void forget(Display *display);

} // namespace XlibIoErrors

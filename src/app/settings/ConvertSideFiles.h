#pragma once

class AppContext;
class QWidget;

// Converts the side files of the working folder's items toward toZipped off the window's
// thread, with a progress pop-up over parent; what could not be converted is listed at the end.
void ConvertSideFiles(AppContext &context, bool toZipped, QWidget *parent);

// Finishes a conversion that a crash or a stop cut short, toward the form ZipFolder asks for.
void ResumeSideFileConversion(AppContext &context, QWidget *parent);

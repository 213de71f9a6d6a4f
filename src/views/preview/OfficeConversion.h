#pragma once

#include <QString>

// An office document as PDF, made by a LibreOffice found on the PATH ("soffice" or
// "libreoffice") without a window, in outputFolder. The converter gets its arguments as a list
// (no shell) and a profile of its own, so that a LibreOffice the user has open is not disturbed;
// it is killed when it takes longer than timeoutMs. Pending events run meanwhile (the user's
// input waits). Returns the PDF's path, empty when there is no converter or it failed.
QString ConvertToPdf(const QString &document, const QString &outputFolder, int timeoutMs);

#pragma once

class AppContext;
class TfrmSettings;

// Converts the side files of the working folder to the form dialog.cbZip asks for, after the
// user agreed, with a progress pop-up; failures are listed at the end. Declining puts the box and
// ZipFolder back.
void RezipWorkingFolder(AppContext &context, TfrmSettings &dialog);

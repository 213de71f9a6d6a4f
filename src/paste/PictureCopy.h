#pragma once

class DesktopPort;
class Dialogs;
class SettingsDocument;

enum class PictureCopy { AsPicture, AsFile, Cancelled };

// How a picture item goes to the clipboard. For direct pasting (quick menu, sidebar) it follows
// the application in front: a file for the desktop's shell or an unknown application, a picture
// otherwise. From the main window "GraphicsStore" decides: 1 a picture, 2 a file, anything else
// asks every time.
PictureCopy ChoosePictureCopy(const SettingsDocument &settings, Dialogs &dialogs, DesktopPort &desktop,
                              bool directPaste);

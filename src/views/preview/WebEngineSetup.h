#pragma once

// Readies the embedded browser; call before the application object is made. The browser's
// sandbox cannot run as root, so as root (only then) it is switched off. The browser draws in
// software: drawing through OpenGL would make the main window be made anew when the browser
// first shows, and a window made anew takes the focus from the application the user works in.
// Drawing in software, it needs no OpenGL context either, so none is made at start.
void PrepareWebEngine();

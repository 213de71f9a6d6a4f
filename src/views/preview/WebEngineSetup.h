#pragma once

// Readies the embedded browser; call before the application object is made. The browser's
// sandbox cannot run as root, so as root (only then) it is switched off.
void PrepareWebEngine();

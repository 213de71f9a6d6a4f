#pragma once

// The capture benchmark owns the clipboard and the screen it runs on: it never runs on the
// user's display. Returns when this process already runs on a private X server with a window
// manager; otherwise runs this program again under one (tests/e2e/run-under-x.sh) and never
// returns.
void EnsurePrivateDisplay(int argc, char *argv[]);

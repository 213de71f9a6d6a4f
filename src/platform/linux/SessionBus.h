#pragma once

// Without a session bus named in the environment, the D-Bus libraries start a bus of their own
// for the program (through X11), and an accessibility bus is started on it; both outlive the
// program. The program uses the bus of the desktop's session, where a session keeps it, or none.
// Called first thing in main(), before any library looks for a bus.
void UseOnlyTheSessionsBus();

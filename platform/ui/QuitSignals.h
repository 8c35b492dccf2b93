#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C or a closed terminal) end the program in order: the
// signal handler only wakes the event loop, and the program's own handler runs there.
#include <functional>

// Installs the signal handlers; onSignal then runs on the user-interface thread with the signal's
// number. A second signal of the same kind ends the program at once, as it would have before.
void WatchQuitSignals(std::function<void(int nSignal)> onSignal);
// The first signal that asked the program to end, or 0.
int QuitSignalReceived();
// Once everything is closed: ends the process by that signal, so that its parent (the shell, the
// session) learns how it ended. Returns when no signal came.
void ResendQuitSignal();

#pragma once
// SIGTERM and SIGINT end a run the way closing the window does: the loop stops after its frame, the
// save file is committed as the engine and its store close, and the process exits with 128 + the
// signal's number. The handlers only note the signal; a read of the script that waits is interrupted
// (no SA_RESTART), so a scripted run stops too.
void installShutdownSignals();
// The signal that asked the run to end, or 0.
int shutdownSignal();

#pragma once
// SIGTERM and SIGINT end a run the way closing the window does: the loop stops after its frame, the
// save file is committed as the engine and its store close, and the process exits with 128 + the
// signal's number. The handlers only note the signal and end the script's standard input: a read that
// waits is interrupted (no SA_RESTART) and any later one finds the input's end, so a scripted run stops
// too, wherever the signal found it.
void installShutdownSignals();
// The signal that asked the run to end, or 0.
int shutdownSignal();

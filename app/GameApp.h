#pragma once
// Starts the game: settings, save file, backends, scene data and scenes, then runs the loop headless,
// scripted or bot-played.
#include "app/CommandLine.h"

// Returns the process exit code.
int runGame(const CommandLine& options);

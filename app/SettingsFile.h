#pragma once
// The deployment settings (addresses, codes, time-outs) from their JSON file, read once at start-up.
#include "platform/base/Settings.h"

#include <filesystem>
#include <memory>
#include <string>

// Null, with one line in `error` naming the file, when it cannot be read or is not valid settings.
std::unique_ptr<engine::Settings> readSettingsFile(const std::filesystem::path& file, std::string& error);

/*
 * Reads the whole file and hands its text to Settings::fromJson, returning an object the caller
 * owns. Either failure gives null and an error naming the file; on success error is left as it
 * was.
 */
#include "app/SettingsFile.h"

#include <fstream>
#include <iterator>
#include <optional>

std::unique_ptr<engine::Settings> readSettingsFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the settings file " + file.string();
        return nullptr;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string problem;
    std::optional<engine::Settings> settings = engine::Settings::fromJson(text, problem);
    if (!settings) {
        error = "settings file " + file.string() + ": " + problem;
        return nullptr;
    }
    return std::make_unique<engine::Settings>(std::move(*settings));
}

#pragma once
// The engine's debug log: one tagged line per message, to stderr unless a test captures it.
//
// Callers must never pass secrets (access codes, identifiers from the settings file, user data beyond
// what the game shows): the log ends up in bug reports and device logs.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

// Receives every message with its level; the default sink writes "[tag] message" lines to stderr.
using Sink = std::function<void(Level level, std::string_view message)>;

void info(std::string_view message);
void warning(std::string_view message);
void error(std::string_view message);

// The tag written in front of a message of this level: "info", "warning" or "error".
std::string_view tagOf(Level level);

// Replaces the sink (an empty sink restores stderr); returns the one it replaced.
Sink setSink(Sink sink);

// While alive, collects every logged line (formatted as "[tag] message") instead of printing it.
// Captures nest: the newest one collects, and the previous sink returns when it ends.
class ScopedCapture {
  public:
    ScopedCapture();
    ~ScopedCapture();
    ScopedCapture(const ScopedCapture&) = delete;
    ScopedCapture& operator=(const ScopedCapture&) = delete;

    std::vector<std::string> lines() const;
    // Whether some captured line contains the given text.
    bool contains(std::string_view text) const;

  private:
    mutable std::mutex mutex_;  // a backend thread may log while a test reads
    std::vector<std::string> lines_;
    Sink previous_;
};

}  // namespace engine::log

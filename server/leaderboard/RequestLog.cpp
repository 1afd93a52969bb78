#include "leaderboard/RequestLog.h"

#include <array>
#include <ctime>
#include <string>

namespace leaderboard {

namespace {

constexpr std::array<std::string_view, 8> kKnownMethods = {"GET",    "HEAD",    "POST",  "PUT",
                                                           "DELETE", "OPTIONS", "PATCH", "CONNECT"};

// A method outside the list could carry anything a client chose, terminal escapes included.
std::string_view shownMethod(std::string_view method) {
    for (std::string_view known : kKnownMethods) {
        if (method == known) return known;
    }
    return "-";
}

std::string timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// Control characters would let a message break the one-line-per-request shape.
std::string printable(std::string_view text) {
    std::string shown(text);
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    return shown;
}

}  // namespace

RequestLog::RequestLog(std::FILE* out, Detail detail) : out_(out), detail_(detail) {}

void RequestLog::request(const Entry& entry) {
    if (detail_ == Detail::FailuresOnly && entry.status < 500 && entry.failure.empty()) return;
    char elapsed[32];
    std::snprintf(elapsed, sizeof elapsed, "%.2fms", static_cast<double>(entry.elapsed.count()) / 1000.0);
    std::string line = timestamp() + " " + std::string(shownMethod(entry.method)) + " " +
                       std::string(nameOf(entry.kind)) + " " + std::to_string(entry.status) + " " + elapsed;
    if (!entry.failure.empty()) line += " " + printable(entry.failure);
    writeLine(line);
}

void RequestLog::note(std::string_view message) {
    writeLine(timestamp() + " " + printable(message));
}

void RequestLog::writeLine(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::fputs((line + "\n").c_str(), out_);
    std::fflush(out_);
}

}  // namespace leaderboard

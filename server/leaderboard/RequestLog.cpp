/*
 * Turns one finished request, or a start-up or shut-down message, into a single logfmt line and
 * writes it out. request() first drops what the detail level leaves out, then builds the line from
 * cleaned parts; note() builds a shorter one. Both end in writeLine(), where the stream is shared
 * between threads under the mutex.
 */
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

// Built before writeLine() takes the lock, so lines from two threads may land slightly out of time
// order.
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

// A logfmt value in double quotes: control characters would break the one-line shape, and a quote or
// a backslash the value's end.
std::string quoted(std::string_view text) {
    std::string shown = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') shown += '\\';
        // Without the cast, bytes from 0x80 up would be negative where char is signed and turn
        // into spaces, spoiling UTF-8 text.
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : c;
    }
    return shown + "\"";
}

}  // namespace

RequestLog::RequestLog(std::FILE* out, Detail detail) : out_(out), detail_(detail) {}

void RequestLog::request(const Entry& entry) {
    // A 422 with a failure text is still logged here, a plain 404 is not.
    if (detail_ == Detail::FailuresOnly && entry.status < 500 && entry.failure.empty()) return;
    char elapsed[32];
    // Microseconds to milliseconds: 210 becomes "0.210".
    std::snprintf(elapsed, sizeof elapsed, "%.3f", static_cast<double>(entry.elapsed.count()) / 1000.0);
    std::string line = "time=" + timestamp() + " method=" + std::string(shownMethod(entry.method)) +
                       " route=" + std::string(nameOf(entry.kind)) +
                       " status=" + std::to_string(entry.status) + " ms=" + elapsed;
    if (!entry.failure.empty()) line += " error=" + quoted(entry.failure);
    writeLine(line);
}

void RequestLog::note(std::string_view message) {
    writeLine("time=" + timestamp() + " msg=" + quoted(message));
}

void RequestLog::writeLine(const std::string& line) {
    std::lock_guard lock(mutex_);
    std::fputs((line + "\n").c_str(), out_);
    // Flushed per line, so a line is not left in the buffer if the process dies.
    std::fflush(out_);
}

}  // namespace leaderboard

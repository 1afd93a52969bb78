/*
 * Hands each message to the sink in force, or writes a tagged line to stderr when that sink is
 * empty. The level functions go through write(), which reads the one process-wide sink under a
 * mutex; setSink() swaps it under the same mutex. ScopedCapture builds on that swap, putting back
 * the sink it found, so captures must end in the reverse order of their start.
 */
#include "platform/base/Log.h"

#include <cstdio>

namespace engine::log {

namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Sink& currentSink() {
    static Sink sink;
    return sink;
}

std::string formatLine(Level level, std::string_view message) {
    std::string line;
    line.reserve(message.size() + 12);
    line.append("[").append(tagOf(level)).append("] ").append(message);
    return line;
}

void write(Level level, std::string_view message) {
    Sink sink;
    {
        // Copying the sink lets it run outside the lock, so a sink that itself logs or calls
        // setSink() does not deadlock on this non-recursive mutex.
        std::lock_guard lock(sinkMutex());
        sink = currentSink();
    }
    if (sink) {
        sink(level, message);
        return;
    }
    const std::string line = formatLine(level, message);
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

void info(std::string_view message) {
    write(Level::Info, message);
}
void warning(std::string_view message) {
    write(Level::Warning, message);
}
void error(std::string_view message) {
    write(Level::Error, message);
}

std::string_view tagOf(Level level) {
    switch (level) {
        case Level::Info:
            return "info";
        case Level::Warning:
            return "warning";
        case Level::Error:
            return "error";
    }
    return "log";
}

Sink setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

ScopedCapture::ScopedCapture() {
    // The sink keeps `this`, so the capture has to stay at one address while installed.
    previous_ = setSink([this](Level level, std::string_view message) {
        std::lock_guard lock(mutex_);
        lines_.push_back(formatLine(level, message));
    });
}

ScopedCapture::~ScopedCapture() {
    setSink(std::move(previous_));
}

std::vector<std::string> ScopedCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool ScopedCapture::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const std::string& line : lines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine::log

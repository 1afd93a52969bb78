#include "online/RankingConversion.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <string>

namespace {

using Tarnwick::PlayerLeaderboardData;

// Reading the clock costs about as much as a step: it is read once every so many steps.
constexpr std::size_t kStepsBetweenClockReads = 256;

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// A decimal 32-bit integer with surrounding white space and a leading sign allowed.
std::optional<std::int32_t> parseLevel(std::string_view field) {
    std::string_view digits = trimmed(field);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int32_t level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return level;
}

// Name and level of one "name|level|..." line; nothing when the level is missing or not an integer.
std::optional<PlayerLeaderboardData> parseLine(std::string_view line) {
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) return std::nullopt;
    std::string_view rest = line.substr(bar + 1);
    const std::optional<std::int32_t> level = parseLevel(rest.substr(0, rest.find('|')));
    if (!level) return std::nullopt;
    PlayerLeaderboardData entry;
    entry.SetName(std::string(line.substr(0, bar)));
    entry.SetLevel(*level);
    return entry;
}

}  // namespace

// Room for every entry up front, as an entry needs three bytes at least ("|0" and its line feed): a
// vector that grew while it was filled would now and then move all it holds within one step. Memory
// that is reserved and never filled costs no time.
RankingConversion::RankingConversion(std::string_view body) : body_(body) {
    const std::size_t mostEntries = body.size() / 3 + 1;
    read_.reserve(mostEntries);
    heap_.reserve(mostEntries);
}

// The heap keeps the best on top: a higher level first, and of equal levels the earlier line.
bool RankingConversion::placedAfter(const Key& x, const Key& y) {
    const int order = PlayerLeaderboardDataComparer::CompareLevels(x.level, y.level);
    return order != 0 ? order > 0 : x.line > y.line;
}

bool RankingConversion::advance(std::size_t steps) {
    for (; steps > 0 && !done(); --steps) {
        if (readPosition_ < body_.size())
            readLine();
        else
            placeBest();
    }
    return done();
}

bool RankingConversion::advanceFor(double seconds, std::size_t maxSteps) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    for (std::size_t left = maxSteps; left > 0 && !done() && Clock::now() < deadline;) {
        const std::size_t steps = std::min(left, kStepsBetweenClockReads);
        advance(steps);
        left -= steps;
    }
    return done();
}

void RankingConversion::readLine() {
    const std::size_t end = std::min(body_.find('\n', readPosition_), body_.size());
    const std::string_view line = body_.substr(readPosition_, end - readPosition_);
    readPosition_ = end + 1;
    if (line.empty()) return;
    std::optional<PlayerLeaderboardData> entry = parseLine(line);
    if (!entry) {
        ++skippedLines_;
        return;
    }
    heap_.push_back({entry->Level, static_cast<std::uint32_t>(read_.size())});
    std::push_heap(heap_.begin(), heap_.end(), placedAfter);
    read_.push_back(std::move(*entry));
}

void RankingConversion::placeBest() {
    if (placed_.empty()) placed_.reserve(heap_.size());  // at once, as for reading
    std::pop_heap(heap_.begin(), heap_.end(), placedAfter);
    placed_.push_back(std::move(read_[heap_.back().line]));
    heap_.pop_back();
}

std::vector<PlayerLeaderboardData> RankingConversion::takeEntries() {
    if (!done()) return {};
    return std::move(placed_);
}

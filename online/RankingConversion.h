#pragma once
// Turns a ranking's body into its entries, highest level first, a slice at a time. The largest ranking
// the HTTP client accepts (1 MB, some 200,000 lines) takes tens of milliseconds to read and sort, more
// than a frame can spare, so the leaderboard client's frame task advances the conversion a little in
// every frame. Both halves of the work come in small steps: reading takes one line a step and pushes
// its entry onto a heap; placing pops the best entry left a step. So a slice ends close to its budget,
// and a ranking of the usual size is done within its first slice.
//
// The body: lines split at line feeds, empty ones dropped (a carriage return stays with the last
// field); a line is "name|level|...", the name exactly as received, the level a decimal 32-bit integer
// with surrounding white space and a leading sign allowed. A line without a readable level is skipped
// and counted, so that one bad entry cannot empty the board for every player. Entries of equal level
// keep the order of the body.
#include "online/PlayerLeaderboardData.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class RankingConversion {
  public:
    // The body is read in place: it must outlive the conversion.
    explicit RankingConversion(std::string_view body);

    // Does at most `steps` steps of the work; true once the conversion is done.
    bool advance(std::size_t steps);
    // Works until about `seconds` of real time have passed or `maxSteps` steps are done, whichever
    // comes first; true once the conversion is done.
    bool advanceFor(double seconds, std::size_t maxSteps);
    bool done() const { return readPosition_ >= body_.size() && heap_.empty(); }

    int skippedLines() const { return skippedLines_; }
    // The entries, best first, once done; the conversion keeps none of them.
    std::vector<Tarnwick::PlayerLeaderboardData> takeEntries();

  private:
    // Stands for the entry read at `line` on the heap, so that sorting moves 8 bytes, not an entry.
    struct Key {
        std::int32_t level;
        std::uint32_t line;
    };
    static bool placedAfter(const Key& x, const Key& y);

    void readLine();
    void placeBest();

    std::string_view body_;
    std::size_t readPosition_ = 0;
    std::vector<Tarnwick::PlayerLeaderboardData> read_;    // in body order; moved out as placed
    std::vector<Key> heap_;                                // the entries not yet placed, best on top
    std::vector<Tarnwick::PlayerLeaderboardData> placed_;  // best first
    int skippedLines_ = 0;
};

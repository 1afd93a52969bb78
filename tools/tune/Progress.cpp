/*
 * Draws the state of one task at a time on standard error. begin resets the counters and draws at
 * once, advance adds finished attempts, and end draws the full bar with the time taken; draw
 * itself decides whether a redraw is due.
 */
#include "tools/tune/Progress.h"

#include <unistd.h>

#include <cstdio>

namespace tune {

namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawEvery = std::chrono::milliseconds(100);

bool onTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

}  // namespace

void Progress::begin(std::string what, long long total) {
    what_ = std::move(what);
    total_ = total;
    done_ = 0;
    tenthsShown_ = -1;
    started_ = std::chrono::steady_clock::now();
    drawn_ = {};
    draw(false);
}

void Progress::advance(long long done) {
    done_ += done;
    if (done_ < total_) draw(false);  // the whole is drawn once, by end()
}

void Progress::end() {
    done_ = total_;
    draw(true);
}

void Progress::draw(bool last) {
    const auto now = std::chrono::steady_clock::now();
    // An empty task counts as complete, which avoids dividing by zero.
    const double share = total_ > 0 ? static_cast<double>(done_) / static_cast<double>(total_) : 1.0;
    const int tenths = static_cast<int>(share * 10.0);
    if (onTerminal() ? (!last && now - drawn_ < kRedrawEvery) : (!last && tenths == tenthsShown_)) return;
    drawn_ = now;
    tenthsShown_ = tenths;
    const double elapsed = std::chrono::duration<double>(now - started_).count();
    // Assumes the pace so far holds: 10 s spent at a share of 0.25 leave 10 * 0.75 / 0.25 = 30 s.
    const double left = share > 0.0 ? elapsed * (1.0 - share) / share : 0.0;
    const int filled = static_cast<int>(share * kBarWidth);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kBarWidth, '.');
    std::fprintf(stderr, "%s%-28s [%s] %3d%% %lld/%lld attempts, %s %.0f s", onTerminal() ? "\r" : "",
                 what_.c_str(), bar.c_str(), static_cast<int>(share * 100.0), done_, total_,
                 last ? "took" : "left", last ? elapsed : left);
    // The spaces cover the tail of a longer line drawn before.
    std::fputs(onTerminal() && !last ? "   " : "\n", stderr);
    std::fflush(stderr);
}

}  // namespace tune

#pragma once
// A progress bar on the terminal (standard error): what is being done, how far, and how long is left.
// Redrawn in place on a terminal at most ten times a second; elsewhere (a log, CI) one line per tenth.
#include <chrono>
#include <string>

namespace tune {

class Progress {
  public:
    void begin(std::string what, long long total);
    void advance(long long done);
    void end();

  private:
    void draw(bool last);

    std::string what_;
    long long total_ = 0;
    long long done_ = 0;
    int tenthsShown_ = -1;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point drawn_;
};

}  // namespace tune

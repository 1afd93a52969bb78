#pragma once
// A thread of the engine that makes pending clips' sounds away from the main loop, so that start-up
// never waits for them: the game asks for a clip, gets it pending at once, and plays it once it is
// ready (a one-shot asked for before then is skipped). The worker hands each sound over through
// AudioClip::fill(), which publishes it safely; the main loop never waits for the worker, except when
// the worker is destroyed while it is making a clip.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

namespace engine {

class AudioClip;

class ClipWorker {
  public:
    // Makes the clip of that name, or nullptr for none (runs on the worker). A clip made in another
    // format than the pending clip's leaves the pending clip silent.
    using Make = std::function<std::shared_ptr<AudioClip>(std::string_view name)>;

    explicit ClipWorker(Make make);
    // Finishes the clip in hand; the ones not begun stay silent.
    ~ClipWorker();
    ClipWorker(const ClipWorker&) = delete;
    ClipWorker& operator=(const ClipWorker&) = delete;

    // Clips are made in the order they are asked for.
    void request(std::shared_ptr<AudioClip> pending);

  private:
    void run();
    void makeInto(AudioClip& pending);

    Make make_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<AudioClip>> queue_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything it uses exists
};

}  // namespace engine

/*
 * One thread takes pending clips off a queue and fills each with what make_ returns for its name.
 * mutex_ guards queue_ and stopping_, while the making runs outside the lock, so request() need
 * not wait for it.
 */
#include "platform/audio/ClipWorker.h"

#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"

namespace engine {

ClipWorker::ClipWorker(Make make) : make_(std::move(make)), thread_([this] { run(); }) {}

ClipWorker::~ClipWorker() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so it cannot fall between the worker's test and its sleep, where the
        // notification would be lost.
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ClipWorker::request(std::shared_ptr<AudioClip> pending) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(pending));
    }
    wake_.notify_one();
}

void ClipWorker::run() {
    while (true) {
        std::shared_ptr<AudioClip> clip;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            clip = std::move(queue_.front());
            queue_.pop_front();
        }
        makeInto(*clip);
    }
}

void ClipWorker::makeInto(AudioClip& pending) {
    const std::shared_ptr<AudioClip> made = make_(pending.name());
    if (!made) {
        // Filling with nothing still makes the clip ready, as an empty one.
        pending.fill({});
        return;
    }
    if (made->sampleRate() != pending.sampleRate() || made->channels() != pending.channels()) {
        log::warning("ClipWorker: '" + pending.name() + "' was made in another format; left silent");
        pending.fill({});
        return;
    }
    pending.fill(made->samples());
}

}  // namespace engine

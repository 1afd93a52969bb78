/*
 * Hands out clips by name from one map, so repeated requests share a clip. A first request runs
 * the maker on the spot or, with a worker, stores a pending clip for the worker to fill.
 */
#include "scenes/SoundLibrary.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipWorker.h"

namespace scenes {

namespace {
constexpr int kClipRate = 44100;  // the synthesised clips' format: 44.1 kHz mono
constexpr int kClipChannels = 1;
}  // namespace

// Without a maker there is nothing to run in the background, so worker_ stays null and make()
// takes the immediate path.
SoundLibrary::SoundLibrary(Maker maker, Making making) : maker_(maker) {
    if (maker_ && making == Making::InBackground) worker_ = std::make_shared<engine::ClipWorker>(maker_);
}

SoundLibrary::~SoundLibrary() = default;

Tarnwick::SoundClip SoundLibrary::clip(std::string_view name) {
    auto found = clips_.find(name);
    if (found == clips_.end()) found = clips_.emplace(std::string(name), make(name)).first;
    return Tarnwick::SoundClip(found->second);
}

Tarnwick::SoundClip SoundLibrary::clipWhenWanted(std::string_view name) {
    if (!worker_) return clip(name);
    // The map is shared with clip(), so whichever is called first for a name decides when it is
    // requested.
    auto found = clips_.find(name);
    if (found == clips_.end()) {
        auto pending = engine::AudioClip::pending(std::string(name), kClipRate, kClipChannels);
        // Weak both ways: neither the clip nor the worker keeps the other alive.
        pending->askWhenWanted([worker = std::weak_ptr(worker_), clip = std::weak_ptr(pending)] {
            const std::shared_ptr<engine::ClipWorker> maker = worker.lock();
            // If the library's worker or the clip is already gone, the request is dropped.
            if (std::shared_ptr<engine::AudioClip> wanted = clip.lock(); maker && wanted)
                maker->request(std::move(wanted));
        });
        found = clips_.emplace(std::string(name), std::move(pending)).first;
    }
    return Tarnwick::SoundClip(found->second);
}

std::shared_ptr<engine::AudioClip> SoundLibrary::make(std::string_view name) {
    if (worker_) {
        auto pending = engine::AudioClip::pending(std::string(name), kClipRate, kClipChannels);
        worker_->request(pending);
        return pending;
    }
    std::shared_ptr<engine::AudioClip> made = maker_ ? maker_(name) : nullptr;
    // Covers both a missing maker and one that returns null for an unknown name.
    if (!made)
        made = std::make_shared<engine::AudioClip>(std::string(name), kClipRate, kClipChannels,
                                                   std::vector<float>{});
    return made;
}

}  // namespace scenes

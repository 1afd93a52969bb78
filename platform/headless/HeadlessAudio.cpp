/*
 * Simulates voices kept in a map by id and logs the calls that change them. A call on an existing
 * voice is logged first through record() and then applied, so one with an unknown id leaves an
 * event but has no other effect. update() moves clips and one-shots forward through advance(), and
 * isPlaying() and isAudible() read the state that results.
 */
#include "platform/headless/HeadlessAudio.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace engine {

namespace {
std::string nameOf(const std::shared_ptr<const AudioClip>& clip) {
    return clip ? clip->name() : std::string{};
}
}  // namespace

std::ostream& operator<<(std::ostream& out, const AudioEvent& event) {
    return out << "{" << event.call << ", " << event.source << ", " << event.clip << ", " << event.value
               << "}";
}

HeadlessAudio::Voice* HeadlessAudio::find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

const HeadlessAudio::Voice* HeadlessAudio::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

// The source name is looked up at the time of the call; an unknown id is logged with an empty one.
void HeadlessAudio::record(std::string call, VoiceId id, std::string clip, float value) {
    const Voice* target = voice(id);
    keep({std::move(call), target ? target->sourceName : std::string{}, std::move(clip), value});
}

// Once the record holds twice what it keeps, the older half goes: the vector stops growing, and the
// events move down without being copied.
void HeadlessAudio::keep(AudioEvent event) {
    // At 8192 events the oldest 4096 go and the new one makes 4097. Events are added only here,
    // one at a time, so the size cannot step past the limit.
    if (events_.size() == 2 * kKeptEvents)
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kKeptEvents));
    events_.push_back(std::move(event));
}

VoiceId HeadlessAudio::createVoice(std::string_view sourceName) {
    const VoiceId id = nextVoice_++;
    // Stored before it is logged, as record() reads the source name from the map.
    voices_[id].sourceName = std::string(sourceName);
    record("createVoice", id);
    return id;
}

void HeadlessAudio::destroyVoice(VoiceId id) {
    // Logged before the erase, while the source name can still be found.
    record("destroyVoice", id);
    voices_.erase(id);
}

void HeadlessAudio::play(VoiceId id, std::shared_ptr<const AudioClip> clip) {
    record("play", id, nameOf(clip));
    Voice* target = find(id);
    if (!target) return;
    target->clip = std::move(clip);
    target->positionSeconds = 0.0;
    target->paused = false;
    // A looping clip counts as playing even at length 0; without the loop such a clip does not
    // start.
    target->playing = target->clip && (target->loop || target->clip->lengthSeconds() > 0.0);
}

void HeadlessAudio::playOneShot(VoiceId id, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    record("playOneShot", id, nameOf(clip), volumeScale);
    Voice* target = find(id);
    if (!target || !clip || clip->lengthSeconds() <= 0.0) return;
    // Each one-shot has its own time left, so several can overlap without disturbing the voice's
    // main clip.
    target->oneShots.push_back({clip->name(), volumeScale, clip->lengthSeconds()});
}

void HeadlessAudio::stop(VoiceId id) {
    record("stop", id);
    if (Voice* target = find(id)) {
        target->playing = false;
        target->paused = false;
        target->positionSeconds = 0.0;
        target->oneShots.clear();
    }
}

void HeadlessAudio::pause(VoiceId id) {
    record("pause", id);
    // Freezes the one-shots too, since advance() skips a paused voice.
    if (Voice* target = find(id)) target->paused = true;
}

void HeadlessAudio::resume(VoiceId id) {
    record("resume", id);
    if (Voice* target = find(id)) target->paused = false;
}

void HeadlessAudio::setVolume(VoiceId id, float volume) {
    record("setVolume", id, {}, volume);
    if (Voice* target = find(id)) target->volume = volume;
}

void HeadlessAudio::setMute(VoiceId id, bool mute) {
    record("setMute", id, {}, mute ? 1.0f : 0.0f);
    if (Voice* target = find(id)) target->mute = mute;
}

void HeadlessAudio::setLoop(VoiceId id, bool loop) {
    record("setLoop", id, {}, loop ? 1.0f : 0.0f);
    if (Voice* target = find(id)) target->loop = loop;
}

// Tells of the main clip only: one-shots do not count, and a paused app does not make it false.
bool HeadlessAudio::isPlaying(VoiceId id) const {
    const Voice* target = voice(id);
    return target && target->playing && !target->paused;
}

void HeadlessAudio::setPaused(bool paused) {
    keep({"setPaused", {}, {}, paused ? 1.0f : 0.0f});
    appPaused_ = paused;
}

void HeadlessAudio::update(float realSeconds) {
    // The negated comparison turns NaN away along with zero and negative time.
    if (appPaused_ || !(realSeconds > 0.0f)) return;
    for (auto& [id, target] : voices_) advance(target, realSeconds);
}

void HeadlessAudio::advance(Voice& target, double seconds) {
    if (target.paused) return;
    if (target.playing) {
        // The clip is not null here: playing becomes true only in play(), and only with a clip.
        const double length = target.clip->lengthSeconds();
        target.positionSeconds += seconds;
        if (target.positionSeconds >= length) {
            // With a 2 s clip, 1.9 s plus a step of 0.3 s wraps to 0.2 s, and a step longer than
            // several loops wraps as well. The length test keeps fmod from a zero divisor.
            if (target.loop && length > 0.0) {
                target.positionSeconds = std::fmod(target.positionSeconds, length);
            } else if (!target.loop) {
                target.playing = false;
                target.positionSeconds = 0.0;
            }
        }
    }
    for (OneShot& shot : target.oneShots) shot.remainingSeconds -= seconds;
    std::erase_if(target.oneShots, [](const OneShot& shot) { return shot.remainingSeconds <= 0.0; });
}

std::size_t HeadlessAudio::count(std::string_view call) const {
    return static_cast<std::size_t>(std::count_if(
        events_.begin(), events_.end(), [call](const AudioEvent& event) { return event.call == call; }));
}

bool HeadlessAudio::isAudible(VoiceId id) const {
    const Voice* target = voice(id);
    if (!target || appPaused_ || target->mute || target->volume <= 0.0f || target->paused) return false;
    const bool clipSounds = target->playing && target->clip && !target->clip->isEmpty();
    return clipSounds || !target->oneShots.empty();
}

std::unique_ptr<AudioBackend> createHeadlessAudio() {
    return std::make_unique<HeadlessAudio>();
}

}  // namespace engine

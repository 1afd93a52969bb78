/*
 * Stands in for the mixer by appending calls to a log in State and updating a small model of
 * channels and chunks from them. The backend's questions, such as isChannelPlaying(), are answered
 * from that model and are not logged. State is held by reference and must outlive the api, since
 * shutting the backend down still records calls.
 */
#include "platform/sdl/MixerRecordingApi.h"

#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <iterator>
#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& out, const MixerCall& call) {
    return out << "{" << call.call << ", " << call.channel << ", " << call.value << ", " << call.clip << "}";
}

std::vector<MixerCall> MixerRecordingApi::State::callsOf(const std::string& call) const {
    std::vector<MixerCall> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [&call](const MixerCall& each) { return each.call == call; });
    return found;
}

// The map is ordered by channel, so the lowest one is returned when several play the clip.
int MixerRecordingApi::State::channelOf(const std::string& clip) const {
    auto found = std::find_if(playing.begin(), playing.end(),
                              [&clip](const auto& channel) { return channel.second == clip; });
    return found == playing.end() ? kMixerAllChannels : found->first;
}

// Not logged, as the backend did not ask for it; the backend notices at its next
// isChannelPlaying().
void MixerRecordingApi::State::finish(int channel) {
    playing.erase(channel);
    paused.erase(channel);
}

bool MixerRecordingApi::openAudio() {
    record("openAudio");
    state_.open = state_.deviceAvailable;
    return state_.open;
}

// Leaves chunks and playing as they are, so whatever was not freed or halted before closing can
// still be seen.
void MixerRecordingApi::closeAudio() {
    record("closeAudio");
    state_.open = false;
}

void MixerRecordingApi::allocateChannels(int count) {
    record("allocateChannels", kMixerAllChannels, count);
}

MixerChunk MixerRecordingApi::loadChunk(const AudioClip& clip) {
    record("loadChunk", kMixerAllChannels, 0, clip.name());
    // An empty clip is refused with 0 after the attempt is logged; real chunks count from 1.
    if (clip.isEmpty()) return 0;
    const MixerChunk chunk = nextChunk_++;
    state_.chunks[chunk] = clip.name();
    return chunk;
}

void MixerRecordingApi::freeChunk(MixerChunk chunk) {
    // The name is looked up before the erase, after which clipOf() would return "".
    record("freeChunk", kMixerAllChannels, 0, clipOf(chunk));
    state_.chunks.erase(chunk);
}

// An unknown chunk is logged with an empty clip name and refused, leaving the channel as it was.
bool MixerRecordingApi::playChannel(int channel, MixerChunk chunk, int loops) {
    record("playChannel", channel, loops, clipOf(chunk));
    if (!state_.chunks.count(chunk)) return false;
    state_.playing[channel] = clipOf(chunk);
    // A channel started anew sounds, even if the one before it was paused.
    state_.paused.erase(channel);
    return true;
}

void MixerRecordingApi::haltChannel(int channel) {
    record("haltChannel", channel);
    if (channel == kMixerAllChannels) {
        state_.playing.clear();
        state_.paused.clear();
    } else {
        state_.finish(channel);
    }
}

// The volume outlasts halts and finished clips, as nothing here clears it.
void MixerRecordingApi::setChannelVolume(int channel, int volume) {
    record("setChannelVolume", channel, volume);
    state_.volumes[channel] = volume;
}

void MixerRecordingApi::pause(int channel) {
    record("pause", channel);
    if (channel != kMixerAllChannels) {
        // A silent channel cannot be paused, which keeps the paused channels a subset of the
        // playing ones.
        if (state_.playing.count(channel)) state_.paused.insert(channel);
        return;
    }
    for (const auto& [each, clip] : state_.playing) state_.paused.insert(each);
}

void MixerRecordingApi::resume(int channel) {
    record("resume", channel);
    if (channel == kMixerAllChannels) {
        state_.paused.clear();
    } else {
        state_.paused.erase(channel);
    }
}

void MixerRecordingApi::record(std::string call, int channel, int value, std::string clip) {
    state_.calls.push_back({std::move(call), channel, value, std::move(clip)});
}

// Returns "" for 0 and for chunks already freed.
std::string MixerRecordingApi::clipOf(MixerChunk chunk) const {
    auto found = state_.chunks.find(chunk);
    return found == state_.chunks.end() ? std::string{} : found->second;
}

}  // namespace engine

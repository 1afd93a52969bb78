#pragma once
// Test fixtures for the long-lived services: the registry object with its services, built in code as
// a scene would author it, named sound clips whose playback the headless audio records, and a
// preference store that outlives an engine, to stand for the save file across program runs.
#include "data/SoundClip.h"
#include "platform/core/Engine.h"
#include "platform/storage/MemoryPreferenceStore.h"

#include <map>
#include <memory>
#include <string>

class CharacterContainer;

namespace engine {
class AudioSource;
class HeadlessAudio;
class HeadlessPlatform;
}  // namespace engine

namespace Tarnwick {
class CoinManager;
class RewardCoinManager;
class ServicesManager;
class ShareManager;
class SoundManager;
}  // namespace Tarnwick

namespace fixtures {

constexpr float kFrame = 1.0f / 60.0f;

struct Registry {
    engine::GameObject* object = nullptr;
    Tarnwick::ServicesManager* services = nullptr;
    Tarnwick::CoinManager* coins = nullptr;
    Tarnwick::SoundManager* sound = nullptr;
    Tarnwick::RewardCoinManager* reward = nullptr;
    Tarnwick::ShareManager* share = nullptr;
    CharacterContainer* characters = nullptr;
    engine::AudioSource* soundSource = nullptr;
    engine::AudioSource* musicSource = nullptr;
};

// The registry with coin, sound, share, gun-list and coin-animation services; every sound clip is
// named after its field ("button", "rewarded", ...). Built inside its own build, so it wakes at once.
Registry buildRegistry(engine::Engine& engine, int initialCoins = 0);

// A clip of `seconds` of silence under `name`.
Tarnwick::SoundClip namedClip(const std::string& name, double seconds = 0.5);

engine::HeadlessAudio& audio(engine::Engine& engine);
engine::HeadlessPlatform& platform(engine::Engine& engine);
// How many one-shots of the clip `clip` were played so far.
std::size_t oneShots(engine::Engine& engine, const std::string& clip);

// Runs frames of kFrame until `seconds` of scaled time have passed.
void runFor(engine::Engine& engine, double seconds);

// A preference store that forwards to a table shared by several engines: one engine's end is a
// program's end, the next engine on the same table its next start.
class SharedStore final : public engine::PreferenceStore {
  public:
    explicit SharedStore(std::shared_ptr<engine::MemoryPreferenceStore> table) : table_(std::move(table)) {}

    bool hasKey(std::string_view key) const override { return table_->hasKey(key); }
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue) const override {
        return table_->getInt(key, defaultValue);
    }
    std::string getString(std::string_view key, std::string_view defaultValue) const override {
        return table_->getString(key, defaultValue);
    }
    void setInt(std::string_view key, std::int32_t value) override {
        ++writes_[std::string(key)];
        table_->setInt(key, value);
    }
    void setString(std::string_view key, std::string_view value) override { table_->setString(key, value); }
    void flush() override { table_->flush(); }
    void commitAtEndOfFrame() override { table_->commitAtEndOfFrame(); }
    void tick(double realSeconds) override { table_->tick(realSeconds); }
    void forEachEntry(
        const std::function<void(std::string_view, const engine::PreferenceValue&)>& visit) const override {
        table_->forEachEntry(visit);
    }

    // How often an integer was stored under `key`.
    int writesOf(const std::string& key) const {
        const auto found = writes_.find(key);
        return found == writes_.end() ? 0 : found->second;
    }

  private:
    std::shared_ptr<engine::MemoryPreferenceStore> table_;
    std::map<std::string, int> writes_;
};

// Backends for an engine whose preferences live in `table`.
engine::EngineBackends sharedStoreBackends(const std::shared_ptr<engine::MemoryPreferenceStore>& table);

}  // namespace fixtures

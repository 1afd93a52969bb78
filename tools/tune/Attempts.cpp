/*
 * Plays simulated attempts at a level and sums what came of them. playJob turns the job's entry
 * into a level table and derives a seed for each attempt; playAttempt builds an engine that is
 * given this table as data/levels.json; playLevel then drives the scene frame by frame until the
 * level is decided or the time limit passes. count folds each Outcome into the job's Tally. A
 * failure to set up an engine comes back in the tally's error and ends the job.
 */
#include "tools/tune/Attempts.h"

#include "app/ModelPlayer.h"
#include "app/SceneSources.h"
#include "data/PreferenceKey.h"
#include "gameplay/IngameManager.h"
#include "platform/base/Settings.h"
#include "platform/core/SceneManager.h"
#include "platform/factory/StandardEngine.h"
#include "platform/storage/PreferenceStore.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "tools/tune/LevelTable.h"
#include "tools/tune/OverlayResources.h"

#include <ctime>

namespace tune {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr double kLongestAttemptSeconds = 900.0;  // game time; a level still running then is cut off

// Every step can be undone, so distinct inputs give distinct outputs. The attempts' seeds hang on
// it: a change here changes what a run with the same seed plays.
std::uint64_t mixed(std::uint64_t value) {  // splitmix64's finaliser
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

// Unlike std::hash, this gives the same number with every standard library. The bytes are taken as
// unsigned so that those above 127 do not depend on the platform's char.
std::uint64_t nameHash(const std::string& name) {  // FNV-1a
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const unsigned char c : name) hash = (hash ^ c) * 0x100000001B3ULL;
    return hash;
}

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Outcome {
    bool won = false;
    bool revived = false;
    bool finished = true;
    double seconds = 0.0;
    int bulletsLeft = 0;
    int coins = 0;
    int taps = 0;
};

// A game-over state counts only once play has been seen to start; before that it does not end the
// attempt.
bool ended(const IngameManager& level, bool started) {
    const Tarnwick::IngameState state = level.IngameState();
    return state == Tarnwick::IngameState::Ingame_CompletedLevel ||
           (started && state == Tarnwick::IngameState::Ingame_GameOver);
}

// One attempt, from the scene's load to the level's end.
Outcome playLevel(engine::Engine& engine, const PlayerSkill& skill, int level, std::uint64_t seed) {
    // Stored before the scene loads, as this function hands the level number to the game through
    // this preference alone.
    engine.preferences().setInt(std::string(Tarnwick::PreferenceKey::SAVED_LEVEL_PPK), level);
    engine.scenes().loadScene("Ingame");
    engine.runFrame(0.0f);  // opens the level's scene
    ModelPlayer player(engine, skill, seed);
    Outcome outcome;
    double startedAt = -1.0;
    for (;;) {
        player.beforeFrame();
        engine.runFrame(kFrameSeconds);
        const IngameManager* manager = IngameManager::Instance();
        if (!manager) continue;
        const double now = engine.clock().time();
        if (startedAt < 0.0 && manager->IngameState() == Tarnwick::IngameState::Ingame_Playing)
            startedAt = now;
        // The limit is held against the engine's clock, not startedAt, so a level that never
        // begins to play is cut off too.
        if (ended(*manager, startedAt >= 0.0) || now > kLongestAttemptSeconds) {
            // Asked again so that a level decided on the very frame that passes the limit counts
            // as finished.
            outcome.finished = ended(*manager, startedAt >= 0.0);
            outcome.won = manager->IngameState() == Tarnwick::IngameState::Ingame_CompletedLevel;
            outcome.revived = manager->IsRevived();
            // With play begun at 1.5 and ended at 41.5 this gives 40; if play never began, the -1
            // is raised to 0 and the whole clock time counts.
            outcome.seconds = now - std::max(startedAt, 0.0);
            outcome.bulletsLeft = manager->TotalBullet();
            const auto* services = Tarnwick::ServicesManager::Instance();
            outcome.coins =
                services && services->CoinManager() ? services->CoinManager()->CollectedCoins() : 0;
            outcome.taps = player.taps();
            return outcome;
        }
    }
}

// Every attempt has an engine of its own (it takes a fraction of a millisecond to make): nothing of an
// earlier attempt, not even the phase of the physics steps against the frames, carries into it.
std::optional<Outcome> playAttempt(const RunSetup& setup, const std::string& table, const PlayerSkill& skill,
                                   int level, std::uint64_t seed, std::string& error) {
    std::optional<engine::Settings> settings = engine::Settings::fromJson(setup.settingsText, error);
    if (!settings) return std::nullopt;
    engine::EngineBackends backends;
    backends.resources = std::make_unique<OverlayResources>(
        setup.assets, std::map<std::string, std::string, std::less<>>{{"data/levels.json", table}});
    backends.settings = std::make_unique<engine::Settings>(std::move(*settings));
    backends.seed = seed;
    // Declared before the engine, so it is destroyed after it and outlives what was registered
    // with the engine.
    SceneSources sources(false, scenes::SoundLibrary::Making::AtOnce);
    engine::StandardEngine engine(std::move(backends));
    if (!sources.registerWith(engine, error)) return std::nullopt;
    return playLevel(engine, skill, level, seed);
}

// Bullets and coins are summed for wins alone, to be averaged per win; a cut-off attempt raises
// attempts but not wins.
void count(Tally& tally, const Outcome& outcome) {
    ++tally.attempts;
    tally.revives += outcome.revived ? 1 : 0;
    tally.unfinished += outcome.finished ? 0 : 1;
    tally.seconds += outcome.seconds;
    tally.taps += outcome.taps;
    if (!outcome.won) return;
    ++tally.wins;
    tally.bulletsLeftOnWins += outcome.bulletsLeft;
    tally.coinsOnWins += outcome.coins;
}

}  // namespace

void Tally::add(const Tally& other) {
    attempts += other.attempts;
    wins += other.wins;
    revives += other.revives;
    unfinished += other.unfinished;
    seconds += other.seconds;
    bulletsLeftOnWins += other.bulletsLeftOnWins;
    coinsOnWins += other.coinsOnWins;
    taps += other.taps;
    cpuSeconds += other.cpuSeconds;
    if (error.empty()) error = other.error;
}

nlohmann::json Tally::toJson() const {
    return {{"attempts", attempts},       {"wins", wins},
            {"revives", revives},         {"unfinished", unfinished},
            {"seconds", seconds},         {"bulletsLeftOnWins", bulletsLeftOnWins},
            {"coinsOnWins", coinsOnWins}, {"taps", taps},
            {"cpuSeconds", cpuSeconds},   {"error", error}};
}

// A missing key reads as zero or empty, while a value of the wrong type throws. The defaults'
// types matter: 0LL has the counts read as long long, 0.0 the sums as double.
Tally Tally::fromJson(const nlohmann::json& json) {
    Tally tally;
    tally.attempts = json.value("attempts", 0LL);
    tally.wins = json.value("wins", 0LL);
    tally.revives = json.value("revives", 0LL);
    tally.unfinished = json.value("unfinished", 0LL);
    tally.seconds = json.value("seconds", 0.0);
    tally.bulletsLeftOnWins = json.value("bulletsLeftOnWins", 0.0);
    tally.coinsOnWins = json.value("coinsOnWins", 0.0);
    tally.taps = json.value("taps", 0.0);
    tally.cpuSeconds = json.value("cpuSeconds", 0.0);
    tally.error = json.value("error", "");
    return tally;
}

Tally playJob(const Job& job, const RunSetup& setup) {
    const double cpuAtStart = processorSeconds();
    Tally tally;
    if (job.skill >= setup.skills.size()) {
        tally.error = "no such skill";
        return tally;
    }
    const std::string table = tableOfOne(Json::parse(job.entry));
    const PlayerSkill& skill = setup.skills[job.skill];
    // The entry takes no part in the seed, so two versions of a level are played with the same
    // seeds, attempt for attempt.
    const std::uint64_t base =
        mixed(setup.seed ^ nameHash(skill.name)) ^ mixed(static_cast<std::uint64_t>(job.level));
    for (int i = 0; i < job.attempts && tally.error.empty(); ++i) {
        // Goes by the attempt's number in the whole run: i = 3 in a job starting at 20 is attempt
        // 23, with the seed it would get in a job starting at 0.
        const std::uint64_t seed =
            mixed(base ^ mixed(static_cast<std::uint64_t>(job.firstAttempt + i) << 20));
        const std::optional<Outcome> outcome = playAttempt(setup, table, skill, job.level, seed, tally.error);
        if (outcome) count(tally, *outcome);
    }
    tally.cpuSeconds = processorSeconds() - cpuAtStart;
    return tally;
}

}  // namespace tune

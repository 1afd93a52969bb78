#pragma once
// Level attempts played by simulated players in the real game, headless: a job is some attempts of
// one skill at one level with one level entry; its tally sums what they came to. Every attempt has a
// fresh engine and a seed of its own, made from the run's seed, the skill's name, the level and the
// attempt's number, so a figure does not depend on how the attempts were shared out.
#include "app/PlayerSkill.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tune {

struct Job {
    std::size_t skill = 0;  // index into the skills
    int level = 1;
    std::string entry;  // the level's entry, JSON
    int firstAttempt = 0;
    int attempts = 0;
};

struct Tally {
    long long attempts = 0;
    long long wins = 0;
    long long revives = 0;
    long long unfinished = 0;  // attempts cut off at the time limit (counted as lost)
    double seconds = 0.0;      // game time from the level's start to its end, all attempts
    double bulletsLeftOnWins = 0.0;
    double coinsOnWins = 0.0;  // coins collected in won attempts (a lost level forfeits its coins)
    double taps = 0.0;
    double cpuSeconds = 0.0;  // processor time the attempts took
    std::string error;        // the job could not run

    void add(const Tally& other);
    nlohmann::json toJson() const;
    static Tally fromJson(const nlohmann::json& json);
};

// What every job's engine is built from.
struct RunSetup {
    std::filesystem::path assets;  // the game's assets folder
    std::string settingsText;      // the deployment settings file's text
    std::vector<PlayerSkill> skills;
    std::uint64_t seed = 1;
};

// Plays the job's attempts, each in an engine of its own.
Tally playJob(const Job& job, const RunSetup& setup);

}  // namespace tune

#pragma once
// How well a simulated player plays, read from data (tools/tune/skills.json): how late their taps come
// and how much they scatter, how often they wait for a safe shot (a piece well in line, the gun nearly
// still) instead of tapping as soon as a piece is in line or, with none in line, tapping to turn the
// gun, and how often they kick the gun the wrong way.
//
// The list is {"skills": [{"name": "casual", "reactionSeconds": 0.3, "timingNoiseSeconds": 0.07,
// "safeShotChance": 0.6, "wrongSideChance": 0.15, "tapCooldownSeconds": 0.2, "patienceSeconds": 1.8,
// "longestWaitSeconds": 10, "safeMarginDegrees": 5, "steadySpinDegreesPerSecond": 40}, ...]}; every field is
// required, and the caller may keep other top-level fields of its own beside "skills".
#include "platform/base/JsonReader.h"

#include <string>
#include <string_view>
#include <vector>

struct PlayerSkill {
    std::string name;
    float reactionSeconds = 0.3f;      // from seeing a piece in line to the tap
    float timingNoiseSeconds = 0.05f;  // spread (standard deviation) of that delay
    float safeShotChance = 0.5f;       // share of shots for which the player waits for a safe one
    float wrongSideChance = 0.1f;      // share of taps on the side that turns the gun away
    float tapCooldownSeconds = 0.2f;   // the least time between two taps
    float patienceSeconds = 1.8f;      // nothing in line for this long: a hasty player taps to turn the gun
    float longestWaitSeconds = 10.0f;  // how long a player waits for a safe shot at the most
    float safeMarginDegrees = 5.0f;    // a safe shot: the piece covers the barrel's line this far each side
    float steadySpinDegreesPerSecond = 40.0f;  // ... and the gun turns no faster than this
};

struct PlayerSkillsResult {
    std::vector<PlayerSkill> skills;
    std::string error;  // "<file>: <field path>: <problem>"; empty when the list is good
};

// Reads the "skills" list of `root` (a parsed file named `fileName` in messages); names are unique.
PlayerSkillsResult readPlayerSkills(const engine::JsonReader::Json& root, std::string_view fileName);

/*
 * Turns the parsed skills file into a list of PlayerSkill, all or nothing. One JsonReader carries
 * the first problem through the whole read: readSkill fills one entry at a time, and the loop ends
 * as soon as an entry is refused. The caller therefore gets either the complete list with an empty
 * error, or an error with no skills.
 */
#include "app/PlayerSkill.h"

#include <array>

namespace {

using engine::JsonReader;
using Json = JsonReader::Json;

// These names are repeated in readSkill, so a new field goes in both places, and the array's size
// grows with it: too small a size does not compile, too large a one leaves empty names at the end.
constexpr std::array<std::string_view, 10> kSkillFields = {"name",
                                                           "reactionSeconds",
                                                           "timingNoiseSeconds",
                                                           "safeShotChance",
                                                           "wrongSideChance",
                                                           "tapCooldownSeconds",
                                                           "patienceSeconds",
                                                           "longestWaitSeconds",
                                                           "safeMarginDegrees",
                                                           "steadySpinDegreesPerSecond"};

// The && chain stops at the first field refused, so `skill` may be half filled when this returns
// false; the caller drops it then.
bool readSkill(JsonReader& json, const Json& node, const std::string& path, PlayerSkill& skill) {
    return json.object(node, path, kSkillFields) && json.text(node, path, "name", skill.name) &&
           json.number(node, path, "reactionSeconds", 0.0, 5.0, skill.reactionSeconds) &&
           json.number(node, path, "timingNoiseSeconds", 0.0, 2.0, skill.timingNoiseSeconds) &&
           json.number(node, path, "safeShotChance", 0.0, 1.0, skill.safeShotChance) &&
           json.number(node, path, "wrongSideChance", 0.0, 1.0, skill.wrongSideChance) &&
           json.number(node, path, "tapCooldownSeconds", 0.02, 5.0, skill.tapCooldownSeconds) &&
           json.number(node, path, "patienceSeconds", 0.1, 60.0, skill.patienceSeconds) &&
           json.number(node, path, "longestWaitSeconds", 0.0, 120.0, skill.longestWaitSeconds) &&
           json.number(node, path, "safeMarginDegrees", 0.0, 45.0, skill.safeMarginDegrees) &&
           json.number(node, path, "steadySpinDegreesPerSecond", 0.0, 3600.0,
                       skill.steadySpinDegreesPerSecond);
}

}  // namespace

PlayerSkillsResult readPlayerSkills(const Json& root, std::string_view fileName) {
    JsonReader json{std::string(fileName)};
    PlayerSkillsResult result;
    const Json* list = root.is_object() ? json.list(root, "", "skills", 1) : nullptr;
    if (!root.is_object()) json.fail("(top level)", "expected an object with a \"skills\" list");
    for (std::size_t i = 0; list && i < list->size() && json.ok(); ++i) {
        PlayerSkill skill;
        const std::string path = JsonReader::indexed("skills", i);
        if (!readSkill(json, (*list)[i], path, skill)) break;
        for (const PlayerSkill& earlier : result.skills) {
            // Names are compared exactly: "casual" and "Casual" may stand side by side.
            if (earlier.name == skill.name)
                json.fail(JsonReader::join(path, "name"), "a second skill of that name");
        }
        result.skills.push_back(skill);
    }
    result.error = json.error();
    // Skills read before the problem go too: with a bad third entry, the two good ones are
    // dropped.
    if (!result.error.empty()) result.skills.clear();
    return result;
}

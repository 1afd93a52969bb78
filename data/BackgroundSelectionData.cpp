/*
 * Switches a scene's backgrounds so that the shown environment's scenery is active, first settling
 * which environment that is when the list lacks the chosen one.
 */
#include "data/BackgroundSelectionData.h"

#include "platform/core/GameObject.h"

#include <algorithm>

namespace Tarnwick {

Tarnwick::EnvironmentType ShownEnvironment(const std::vector<BackgroundSelectionData>& list,
                                           Tarnwick::EnvironmentType chosen) {
    if (list.empty()) return chosen;
    for (const BackgroundSelectionData& entry : list) {
        // Matched by value, so the entries may stand in any order.
        if (entry.EnvironmentType() == chosen) return chosen;
    }
    const auto last = static_cast<long long>(list.size()) - 1;
    // Among three entries, number 7 becomes place 2 and -1 becomes place 0.
    const long long place = std::clamp(static_cast<long long>(chosen), 0LL, last);
    return list[static_cast<std::size_t>(place)].EnvironmentType();
}

void ShowChosenBackground(const std::vector<BackgroundSelectionData>& list,
                          Tarnwick::EnvironmentType chosen) {
    const Tarnwick::EnvironmentType shown = ShownEnvironment(list, chosen);
    for (const BackgroundSelectionData& entry : list) {
        // Entries without an object are skipped, and entries sharing the shown environment are all
        // activated.
        if (entry.BackgroundObject()) entry.BackgroundObject()->setActive(entry.EnvironmentType() == shown);
    }
}

}  // namespace Tarnwick

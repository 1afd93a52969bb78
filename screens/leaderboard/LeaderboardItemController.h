#pragma once
// One row of the ranking: "rank. name" and "Level: n", the top five ranks in their own colours.
#include "online/PlayerLeaderboardData.h"
#include "platform/core/Component.h"

namespace engine {
class Text;
}

class LeaderboardItemController : public engine::Component {
  public:
    // Scene data of the row template.
    engine::Text* usernameTxt = nullptr;
    engine::Text* levelTxt = nullptr;

    void OnSetup(int indexRank, const Tarnwick::PlayerLeaderboardData& data);
};

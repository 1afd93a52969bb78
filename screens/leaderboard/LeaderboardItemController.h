#pragma once
// One row of the ranking: "rank. name" and "Level: n", the top five ranks in their own colours, each on
// a strip dark or light enough for its colour to read (a contrast of 4.5:1 at least).
#include "online/PlayerLeaderboardData.h"
#include "platform/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class LeaderboardItemController : public engine::Component {
  public:
    // Scene data of the row template.
    engine::Text* usernameTxt = nullptr;
    engine::Text* levelTxt = nullptr;
    engine::Image* rowImg = nullptr;  // the strip behind the texts; may be missing

    void OnSetup(int indexRank, const Tarnwick::PlayerLeaderboardData& data);
};

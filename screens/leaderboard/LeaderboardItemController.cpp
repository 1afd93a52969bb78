#include "screens/leaderboard/LeaderboardItemController.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <array>
#include <string>

namespace {

constexpr std::array<engine::Color, 5> kRankColors{{
    {1.0f, 0.0f, 0.0f, 1.0f},                      // red
    {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f},  // yellow
    {0.0f, 0.0f, 1.0f, 1.0f},                      // blue
    {0.0f, 1.0f, 0.0f, 1.0f},                      // green
    {1.0f, 0.0f, 1.0f, 1.0f},                      // magenta
}};

// Behind each rank's colour: near black under the bright ones, near white under the blue, which no
// dark strip lets read.
constexpr engine::Color kDarkStrip{0.03f, 0.03f, 0.05f, 1.0f};
constexpr engine::Color kLightStrip{0.93f, 0.94f, 0.98f, 1.0f};
constexpr std::array<engine::Color, 5> kRankStrips{
    {kDarkStrip, kDarkStrip, kLightStrip, kDarkStrip, kDarkStrip}};

}  // namespace

void LeaderboardItemController::OnSetup(int indexRank, const Tarnwick::PlayerLeaderboardData& data) {
    transform().setLocalScale({1.0f, 1.0f, 1.0f});
    usernameTxt->setText(std::to_string(indexRank) + ". " + data.Name);
    levelTxt->setText("Level: " + std::to_string(data.Level));
    if (indexRank < 1 || indexRank > static_cast<int>(kRankColors.size())) return;  // the template's colours
    usernameTxt->setColor(kRankColors[indexRank - 1]);
    levelTxt->setColor(kRankColors[indexRank - 1]);
    if (rowImg) rowImg->setColor(kRankStrips[indexRank - 1]);
}

// How the daily reward calendar reads, in the real game: the day to claim next is framed, the reward
// under the calendar is named for what it is (today's, or the next one the count-down waits for), and
// a claimed day reads as claimed, its mark opaque over its coins and clear of its title.
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/rewards/DailyRewardItemController.h"
#include "screens/rewards/DailyRewardViewController.h"
#include "tests/HomeFixture.h"

#include <gtest/gtest.h>

using fixtures::Game;

namespace {

struct CalendarLook : ::testing::Test {
    Game game;

    CalendarLook() {
        game.open("Home");
        game.run(1.5);
        game.press("rewardBtnTrans");
        game.run(1.5);
    }
    DailyRewardViewController& calendar() { return game.calendar(); }
    // The indices of the framed days.
    std::vector<int> framed() {
        std::vector<int> days;
        for (std::size_t i = 0; i < calendar().dailyRewardItemControls.size(); ++i) {
            if (calendar().dailyRewardItemControls[i]->currentMark->activeInHierarchy())
                days.push_back(static_cast<int>(i));
        }
        return days;
    }
    void claim() {
        game.press("claimBtn");
        game.frames(1);
    }
    std::string reward(int index) { return std::to_string(game.data().rewards[index].GetRewardedCoins()); }
};

TEST_F(CalendarLook, TheDayToClaimIsFramedAndTheRewardIsNamedForWhatItIs) {
    ASSERT_TRUE(game.active("DailyRewardViewController"));
    EXPECT_EQ(framed(), std::vector<int>{0});
    EXPECT_EQ(game.text("nextRewardTitleTxt"), "TODAY'S REWARD");
    EXPECT_EQ(game.text("nextRewardCoinTxt"), reward(0));

    claim();
    EXPECT_EQ(framed(), std::vector<int>{1});
    EXPECT_EQ(game.text("nextRewardTitleTxt"), "NEXT REWARD") << "not today's: it waits for the count-down";
    EXPECT_EQ(game.text("nextRewardCoinTxt"), reward(1));

    game.clock().advance(86400);
    game.frames(1);
    EXPECT_EQ(game.text("nextRewardTitleTxt"), "TODAY'S REWARD");
}

TEST_F(CalendarLook, AClaimedDayReadsAsClaimedWithItsTitleClear) {
    claim();
    const DailyRewardItemController& day = *calendar().dailyRewardItemControls[0];
    ASSERT_TRUE(day.claimedPanel->activeInHierarchy());
    EXPECT_EQ(day.claimedPanel->getComponent<engine::Image>()->color().a, 1.0f) << "nothing shows through";
    const engine::Rect mark = day.claimedPanel->getComponent<engine::RectTransform>()->screenRect();
    const engine::Rect title =
        day.rewardDayTxt->gameObject().getComponent<engine::RectTransform>()->screenRect();
    const engine::Rect coins =
        day.rewardedCoinTxt->gameObject().getComponent<engine::RectTransform>()->screenRect();
    EXPECT_GE(title.y, mark.y + mark.height) << "the title stays above the mark";
    EXPECT_TRUE(mark.contains(coins.center())) << "the coins are under the mark";
    EXPECT_EQ(game.text("Day1/claimedPanel/Claimed"), "CLAIMED");
}

}  // namespace

// The daily reward calendar in the real "Home" scene, on a local clock that stands still until a test
// moves it: the stored times and their reading, the current day, the 24-hour waits, the clock set
// forward and back, the last day's reset, a stored time that cannot be read, and the reward table.
#include "collection/RewardTime.h"
#include "platform/base/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/home/HomeViewController.h"
#include "screens/rewards/DailyRewardItemController.h"
#include "screens/rewards/DailyRewardViewController.h"
#include "tests/HomeFixture.h"

#include <gtest/gtest.h>

#include <numeric>

using engine::LocalDateTime;
using fixtures::Game;
using Tarnwick::RewardTime;

namespace {

// One day in seconds, 24 * 3600, the unit in which the tests move the local clock.
constexpr std::int64_t kDay = 86400;

// Each test gets a fresh Game, so stored claims and times do not pass from one test to the next.
// The helpers below openCalendar() read controllers of the open calendar, so a test calls
// openCalendar() first.
struct Calendar : ::testing::Test {
    Game game;

    // Opens the calendar as a player would: load Home, let it settle for 1.5 s, press the button,
    // then wait as long again for the panel. A failed ASSERT_TRUE returns from this helper alone;
    // the calling test goes on, already marked as failed.
    void openCalendar() {
        game.open("Home");
        game.run(1.5);
        game.press("rewardBtnTrans");
        game.run(1.5);
        ASSERT_TRUE(game.active("DailyRewardViewController"));
    }
    void close() {
        game.press("dailyRewardPanelTrans/CloseBtn");
        game.run(1.5);
    }
    DailyRewardViewController& calendar() { return game.calendar(); }
    // The index counts from zero while the labels and preference keys count from one: day(0) is
    // "DAY 1" and belongs to CLAIMED_DAY_1.
    DailyRewardItemController& day(int index) { return *calendar().dailyRewardItemControls[index]; }
    std::string claimText() { return calendar().claimTxt->text(); }
    // True needs both sides to agree: the button accepts a press and the controller says that the
    // reward is due.
    bool claimable() { return calendar().claimBtn->interactable() && calendar().IsRewardAvailable(); }
    // One frame is enough for the index, the stored values and the texts to change. The coins are
    // counted in later, so a test of the total has to run on for a while.
    void claim() {
        game.press("claimBtn");
        game.frames(1);
    }
    // Moves the local clock, not the game's time, then runs one frame so that the calendar works
    // out the wait anew. A negative number sets the clock back.
    void waitOn(std::int64_t seconds) {
        game.clock().advance(seconds);
        game.frames(1);
    }
    engine::PreferenceStore& store() { return game.engine().preferences(); }
    int reward(int index) { return game.data().rewards[index].GetRewardedCoins(); }
};

}  // namespace

// --- the stored times ----------------------------------------------------------------------------------

TEST(RewardTimeText, IsSixNumbersWithoutLeadingZerosAndReadsBackOnlyAsARealDateAndTime) {
    EXPECT_EQ(RewardTime::Format({2024, 3, 9, 7, 5, 0}), "2024:3:9:7:5:0");
    struct Case {
        const char* stored;
        bool readable;
    };
    const Case cases[] = {
        {"2024:3:9:7:5:0", true},
        {"2024:03:09:07:05:00", true},   // leading zeros read as well
        {"2024:2:29:23:59:59", true},    // a leap day
        {"2024:3:9:7:5:0:extra", true},  // fields after the sixth are not read
        {"2023:2:29:10:0:0", false},     // no such day
        {"2024:13:1:0:0:0", false},
        {"2024:4:31:0:0:0", false},
        {"2024:3:9:24:0:0", false},
        {"2024:3:9:7:60:0", false},
        {"2024:3:9:7:5:-1", false},
        {"0:1:1:0:0:0", false},
        {"2024:3:9:7:5", false},  // five fields
        {"2024:3:9:7:5:", false},
        {"2024:x:9:7:5:0", false},
        {"2024:3:9:7:5:0.5", false},
        {" 2024:3:9:7:5:0", false},
        {"99999999999:3:9:7:5:0", false},
        {"", false},
        {"garbage", false},
    };
    for (const Case& c : cases) EXPECT_EQ(RewardTime::Parse(c.stored).has_value(), c.readable) << c.stored;
    EXPECT_EQ(*RewardTime::Parse("2024:3:9:7:5:0"), (LocalDateTime{2024, 3, 9, 7, 5, 0}));
}

TEST(RewardTimeText, HoursBetweenAreOnThePlainCalendar) {
    // 2024 is a leap year, so 29 February lies between the two dates: two days, 48 hours.
    EXPECT_DOUBLE_EQ(RewardTime::HoursBetween({2024, 2, 28, 10, 0, 0}, {2024, 3, 1, 10, 0, 0}), 48.0);
    // An end before its start gives a negative result: half an hour back is -0.5. A clock set back
    // relies on this sign.
    EXPECT_DOUBLE_EQ(RewardTime::HoursBetween({2024, 3, 9, 10, 0, 0}, {2024, 3, 9, 9, 30, 0}), -0.5);
}

// --- the calendar --------------------------------------------------------------------------------------

TEST_F(Calendar, AFreshInstallationStoresTheFirstDaysTimeAndItCanBeClaimedAtOnce) {
    openCalendar();
    // The stored text is the moment at which the fixture's clock stands, 9 March 2024 at 10:00:00.
    EXPECT_EQ(store().getString("TIME_DAY_1", ""), "2024:3:9:10:0:0");
    EXPECT_EQ(calendar().CurrentIndex(), 0);
    EXPECT_EQ(claimText(), "CLAIM");
    EXPECT_TRUE(claimable());
    EXPECT_EQ(calendar().nextRewardCoinTxt->text(), std::to_string(reward(0)));
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(day(i).rewardDayTxt->text(), "DAY " + std::to_string(i + 1));
        EXPECT_EQ(day(i).rewardedCoinTxt->text(), std::to_string(reward(i)));
        EXPECT_FALSE(day(i).claimedPanel->activeSelf());
    }
    EXPECT_NEAR(calendar().dailyRewardPanelTrans->anchoredPosition().x, 0.0f, 1e-3f) << "slid in";
}

TEST_F(Calendar, AClaimPaysTheDayAndTheNextDayWaitsTwentyFourHoursFromIt) {
    openCalendar();
    // Read before the claim, because the total grows over the following second.
    const int before = game.totalCoins();
    claim();
    EXPECT_EQ(calendar().CurrentIndex(), 1);
    EXPECT_TRUE(day(0).claimedPanel->activeSelf());
    EXPECT_EQ(store().getInt("CLAIMED_DAY_1", 0), 1);
    // The key of the second day holds the time of the claim, not the time at which the day falls
    // due; the 24 hours are added when the wait is worked out.
    EXPECT_EQ(store().getString("TIME_DAY_2", ""), "2024:3:9:10:0:0");
    EXPECT_EQ(claimText(), "24:0:0");
    EXPECT_FALSE(claimable());
    EXPECT_EQ(calendar().nextRewardCoinTxt->text(), std::to_string(reward(1)));
    EXPECT_EQ(game.whyNotPressable("claimBtn"), "button 'claimBtn' is not interactable");
    // Running the game for a second leaves the local clock where it is, so the full 24 hours still
    // remain for the steps below.
    game.run(1.0);
    EXPECT_EQ(game.totalCoins(), before + reward(0)) << "counted in from 0.2 s on";

    // 86399 of the 86400 seconds have passed, which leaves "0:0:1"; the one second that follows
    // brings the wait to exactly zero, and zero already counts as due.
    waitOn(kDay - 1);
    EXPECT_EQ(claimText(), "0:0:1");
    EXPECT_FALSE(claimable());
    waitOn(1);
    EXPECT_EQ(claimText(), "CLAIM");
    EXPECT_TRUE(claimable());
}

TEST_F(Calendar, DaysMissedAreNotLostAndEachDayWaitsOnlyForItself) {
    openCalendar();
    claim();
    waitOn(3 * kDay);  // three days later
    EXPECT_TRUE(claimable()) << "the second day";
    claim();
    EXPECT_EQ(calendar().CurrentIndex(), 2);
    EXPECT_EQ(claimText(), "24:0:0") << "the third waits 24 hours from that claim";
}

TEST_F(Calendar, TheClockSetForwardOpensTheDaySetBackLengthensTheWait) {
    openCalendar();
    claim();
    // Now is an hour before the stored claim, so the wait is 24 + 1 = 25 hours.
    waitOn(-3600);
    EXPECT_EQ(claimText(), "25:0:0");
    // A further day back adds 24 hours: 25 + 24 = 49. The wait is not capped at one day.
    waitOn(-kDay);
    EXPECT_EQ(claimText(), "49:0:0");
    EXPECT_FALSE(claimable());
    // The moves add up to -3600 - 86400 + 176400 = 86400 seconds, exactly one day after the claim.
    waitOn(2 * kDay + 3600);
    EXPECT_TRUE(claimable());
}

TEST_F(Calendar, TheLastDaysClaimStartsTheCycleAgainAtTheFirstDay) {
    openCalendar();
    const int before = game.totalCoins();
    // Nine claims a day apart, the first on 9 March and the ninth on 17 March.
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE("day " + std::to_string(i + 1));
        ASSERT_TRUE(claimable());
        claim();
        // The ninth claim is left out because it resets the cycle and clears the claimed panels at
        // once.
        if (i < 8) {
            EXPECT_TRUE(day(i).claimedPanel->activeSelf());
        }
        // This also runs after the ninth claim, so the clock ends on 18 March while the stored
        // time stays at the 17th.
        waitOn(kDay);
    }
    EXPECT_EQ(calendar().CurrentIndex(), 0);
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(day(i).claimedPanel->activeSelf());
        // The default of -1 tells a flag written back to 0 from a key that is not there.
        EXPECT_EQ(store().getInt("CLAIMED_DAY_" + std::to_string(i + 1), -1), 0);
    }
    EXPECT_EQ(store().getString("TIME_DAY_1", ""), "2024:3:17:10:0:0") << "stored at the ninth claim";
    EXPECT_TRUE(claimable()) << "the first day at once";
    game.run(1.0);
    int table = 0;
    for (int i = 0; i < 9; ++i) table += reward(i);
    EXPECT_EQ(game.totalCoins(), before + table);
}

TEST_F(Calendar, ReopeningFindsTheFirstUnclaimedDay) {
    openCalendar();
    claim();
    close();
    game.press("rewardBtnTrans");
    game.run(1.5);
    EXPECT_EQ(calendar().CurrentIndex(), 1);
    EXPECT_EQ(claimText(), "24:0:0");
}

TEST_F(Calendar, AStoredTimeThatCannotBeReadNeverCrashesAndTheDayCanBeClaimed) {
    for (const char* damaged : {"garbage", "2023:2:29:10:0:0", "2024:3:9", ""}) {
        SCOPED_TRACE(damaged);
        // Each damaged text gets a game of its own, which hides the fixture's. The function fills
        // the preferences before Home opens, as an earlier session would have left them.
        Game game([damaged](engine::Engine& engine) {
            // With the first day claimed, the calendar stops at index 1 and has to read the
            // damaged TIME_DAY_2.
            engine.preferences().setInt("CLAIMED_DAY_1", 1);
            engine.preferences().setString("TIME_DAY_2", damaged);
        });
        // The capture starts before the scene opens, so a line logged at any point from loading to
        // opening the calendar is caught.
        engine::log::ScopedCapture log;
        game.open("Home");
        game.run(1.5);
        game.press("rewardBtnTrans");
        game.run(1.5);
        DailyRewardViewController& calendar = game.calendar();
        EXPECT_EQ(calendar.CurrentIndex(), 1);
        EXPECT_EQ(calendar.claimTxt->text(), "CLAIM");
        EXPECT_TRUE(calendar.IsRewardAvailable());
        EXPECT_TRUE(log.contains("TIME_DAY_2")) << "one line says why";
        game.press("claimBtn");
        game.frames(1);
        // Claiming writes a readable time for the third day, so the damage does not spread beyond
        // the day it was found in.
        EXPECT_EQ(game.engine().preferences().getString("TIME_DAY_3", ""), "2024:3:9:10:0:0");
        EXPECT_EQ(calendar.claimTxt->text(), "24:0:0") << "the next day waits as usual";
    }
}

TEST_F(Calendar, TheFreeCoinsButtonIsHiddenWhenNoVideoIsReady) {
    game.open("Home");
    game.home().RewardBtn();  // at once, while the button still rises: no network has loaded a video yet
    game.run(1.0);
    ASSERT_TRUE(game.active("DailyRewardViewController"));
    EXPECT_FALSE(game.active("freeCoinsBtn"));
}

TEST(RewardTable, HasNineDaysInOrderGrowingTowardsTheLast) {
    Game game;
    const auto& rows = game.data().rewards;
    // An ASSERT, because the rows are compared with their neighbours below and a wrong count would
    // make the rest meaningless.
    ASSERT_EQ(rows.size(), 9u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The row's position is also the numeric value of its DayItem, so reordering either the
        // table or the enum breaks this.
        EXPECT_EQ(rows[i].GetDayItem(), static_cast<Tarnwick::DayItem>(i));
        if (i > 0) {
            EXPECT_GT(rows[i].GetRewardedCoins(), rows[i - 1].GetRewardedCoins());
        }
    }
}

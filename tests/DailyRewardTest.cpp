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

constexpr std::int64_t kDay = 86400;

// Opens the home screen and, once it has come in, the calendar.
DailyRewardViewController& openCalendarIn(Game& game) {
    game.open("Home");
    game.run(1.5);
    game.press("rewardBtnTrans");
    game.run(1.5);
    EXPECT_TRUE(game.active("DailyRewardViewController"));
    return game.calendar();
}

struct Calendar : ::testing::Test {
    Game game;

    void openCalendar() { openCalendarIn(game); }
    void close() {
        game.press("dailyRewardPanelTrans/CloseBtn");
        game.run(1.5);
    }
    DailyRewardViewController& calendar() { return game.calendar(); }
    DailyRewardItemController& day(int index) { return *calendar().dailyRewardItemControls[index]; }
    std::string claimText() { return calendar().claimTxt->text(); }
    bool claimable() { return calendar().claimBtn->interactable() && calendar().IsRewardAvailable(); }
    void claim() {
        game.press("claimBtn");
        game.frames(1);
    }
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
    EXPECT_DOUBLE_EQ(RewardTime::HoursBetween({2024, 2, 28, 10, 0, 0}, {2024, 3, 1, 10, 0, 0}), 48.0);
    EXPECT_DOUBLE_EQ(RewardTime::HoursBetween({2024, 3, 9, 10, 0, 0}, {2024, 3, 9, 9, 30, 0}), -0.5);
}

TEST(RewardTimeWait, AClockOutsideTheCalendarsYearsCountsAsNoTimePassed) {
    using Tarnwick::DayItem;
    struct Case {
        LocalDateTime now;
        const char* stored;
        double wait;
    };
    const Case cases[] = {
        {{2024, 3, 10, 9, 0, 0}, "2024:3:9:10:0:0", 3600.0},  // in range: 23 of 24 hours passed
        {{0, 1, 1, 0, 0, 0}, "2024:3:9:10:0:0", kDay},
        {{10000, 1, 1, 0, 0, 0}, "2024:3:9:10:0:0", kDay},
        {{12345, 6, 7, 8, 9, 10}, "2024:3:9:10:0:0", kDay},
        {{0, 1, 1, 0, 0, 0}, "0:1:1:0:0:0", kDay},  // stored at such a clock
        {{10000, 1, 1, 0, 0, 0}, "10000:1:1:0:0:0", kDay},
        {{-5, 1, 1, 0, 0, 0}, "garbage", kDay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.now.year) + " " + c.stored);
        EXPECT_DOUBLE_EQ(RewardTime::SecondsToWait(DayItem::DAY_2, c.stored, c.now), c.wait);
        EXPECT_DOUBLE_EQ(RewardTime::SecondsToWait(DayItem::DAY_1, c.stored, c.now), 0.0) << "always at once";
    }
}

// --- the calendar --------------------------------------------------------------------------------------

TEST_F(Calendar, AFreshInstallationStoresTheFirstDaysTimeAndItCanBeClaimedAtOnce) {
    openCalendar();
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
    const int before = game.totalCoins();
    claim();
    EXPECT_EQ(calendar().CurrentIndex(), 1);
    EXPECT_TRUE(day(0).claimedPanel->activeSelf());
    EXPECT_EQ(store().getInt("CLAIMED_DAY_1", 0), 1);
    EXPECT_EQ(store().getString("TIME_DAY_2", ""), "2024:3:9:10:0:0");
    EXPECT_EQ(claimText(), "24:0:0");
    EXPECT_FALSE(claimable());
    EXPECT_EQ(calendar().nextRewardCoinTxt->text(), std::to_string(reward(1)));
    EXPECT_EQ(game.whyNotPressable("claimBtn"), "button 'claimBtn' is not interactable");
    game.run(1.0);
    EXPECT_EQ(game.totalCoins(), before + reward(0)) << "counted in from 0.2 s on";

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
    waitOn(-3600);
    EXPECT_EQ(claimText(), "25:0:0");
    waitOn(-kDay);
    EXPECT_EQ(claimText(), "49:0:0");
    EXPECT_FALSE(claimable());
    waitOn(2 * kDay + 3600);
    EXPECT_TRUE(claimable());
}

TEST_F(Calendar, TheLastDaysClaimStartsTheCycleAgainAtTheFirstDay) {
    openCalendar();
    const int before = game.totalCoins();
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE("day " + std::to_string(i + 1));
        ASSERT_TRUE(claimable());
        claim();
        if (i < 8) {
            EXPECT_TRUE(day(i).claimedPanel->activeSelf());
        }
        waitOn(kDay);
    }
    EXPECT_EQ(calendar().CurrentIndex(), 0);
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(day(i).claimedPanel->activeSelf());
        EXPECT_EQ(store().getInt("CLAIMED_DAY_" + std::to_string(i + 1), -1), 0);
    }
    EXPECT_EQ(store().getString("TIME_DAY_1", ""), "2024:3:17:10:0:0") << "stored at the ninth claim";
    EXPECT_TRUE(claimable()) << "the first day at once";
    game.run(1.0);
    int table = 0;
    for (int i = 0; i < 9; ++i) table += reward(i);
    EXPECT_EQ(game.totalCoins(), before + table);
}

// A double tap within one frame, or many presses a script sends at once, reach the button before the
// next update: each is a claim only while the current day is still available.
TEST_F(Calendar, PressesArrivingTogetherClaimOneDay) {
    openCalendar();
    int paid = 0;
    const int before = game.totalCoins();
    for (int presses : {2, 9}) {
        SCOPED_TRACE(std::to_string(presses) + " presses");
        const int current = calendar().CurrentIndex();
        for (int i = 0; i < presses; ++i) game.press("claimBtn");
        game.frames(1);
        paid += reward(current);
        EXPECT_EQ(calendar().CurrentIndex(), current + 1);
        EXPECT_EQ(claimText(), "24:0:0");
        game.run(1.0);
        EXPECT_EQ(game.totalCoins(), before + paid);
        waitOn(kDay);
    }
    while (calendar().CurrentIndex() != 8) {
        claim();
        waitOn(kDay);
    }
    game.run(1.0);
    const int beforeLast = game.totalCoins();
    game.press("claimBtn");
    game.press("claimBtn");  // the first day is available again at once, but not to the same tap
    game.frames(1);
    EXPECT_EQ(calendar().CurrentIndex(), 0);
    game.run(1.0);
    EXPECT_EQ(game.totalCoins(), beforeLast + reward(8));
    EXPECT_TRUE(claimable()) << "the new cycle's first day, from the next frame on";
}

TEST(CalendarCycle, ASaveWithEveryDayClaimedStartsTheCycleAgain) {
    Game game([](engine::Engine& engine) {
        for (int i = 1; i <= 9; ++i) engine.preferences().setInt("CLAIMED_DAY_" + std::to_string(i), 1);
        engine.preferences().setString("TIME_DAY_1", "2024:3:1:10:0:0");
    });
    DailyRewardViewController& calendar = openCalendarIn(game);
    EXPECT_EQ(calendar.CurrentIndex(), 0);
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(calendar.dailyRewardItemControls[i]->claimedPanel->activeSelf()) << i;
        EXPECT_EQ(game.engine().preferences().getInt("CLAIMED_DAY_" + std::to_string(i + 1), -1), 0) << i;
    }
    EXPECT_EQ(calendar.claimTxt->text(), "CLAIM");
    EXPECT_EQ(calendar.nextRewardCoinTxt->text(), std::to_string(game.data().rewards[0].GetRewardedCoins()));
    const int before = game.totalCoins();
    game.press("claimBtn");
    game.run(1.0);
    EXPECT_EQ(game.totalCoins(), before + game.data().rewards[0].GetRewardedCoins());
    EXPECT_EQ(calendar.CurrentIndex(), 1);
}

// Without a day to claim the button is never pressable.
TEST(CalendarCycle, ACalendarWithoutDaysOffersNoClaim) {
    Game game;
    game.open("Home");
    game.run(1.5);
    DailyRewardViewController& calendar = game.calendar();
    calendar.dailyRewardItemControls.clear();
    game.press("rewardBtnTrans");
    game.run(1.5);
    EXPECT_EQ(calendar.CurrentIndex(), -1);
    EXPECT_FALSE(calendar.claimBtn->interactable());
    EXPECT_FALSE(calendar.IsRewardAvailable());
    const int before = game.totalCoins();
    calendar.ClaimBtn();
    game.run(1.0);
    EXPECT_EQ(game.totalCoins(), before);
}

TEST(CalendarClock, AClockOutsideTheCalendarsYearsPaysNoDayButTheFirst) {
    for (const LocalDateTime outside :
         {LocalDateTime{0, 1, 1, 0, 0, 0}, LocalDateTime{10000, 1, 1, 0, 0, 0}}) {
        SCOPED_TRACE(outside.year);
        Game game;
        game.clock().set(outside);
        DailyRewardViewController& calendar = openCalendarIn(game);
        const int before = game.totalCoins();
        for (int press = 0; press < 9; ++press) {
            if (game.whyNotPressable("claimBtn").empty()) game.press("claimBtn");
            game.run(0.1);
        }
        game.run(1.0);
        EXPECT_EQ(game.totalCoins(), before + game.data().rewards[0].GetRewardedCoins())
            << "the first day only";
        EXPECT_EQ(calendar.CurrentIndex(), 1);
        EXPECT_EQ(calendar.claimTxt->text(), "24:0:0");

        // Back on a real clock, the second day's wait began at a time that cannot be read: it is over.
        game.clock().set(Game::kStartTime);
        game.frames(1);
        EXPECT_TRUE(calendar.IsRewardAvailable());
        game.press("claimBtn");
        game.frames(1);
        game.clock().set(outside);
        game.frames(1);
        EXPECT_EQ(calendar.claimTxt->text(), "24:0:0") << "the third day waits from a good time";
        EXPECT_FALSE(calendar.claimBtn->interactable());
    }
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
        Game game([damaged](engine::Engine& engine) {
            engine.preferences().setInt("CLAIMED_DAY_1", 1);
            engine.preferences().setString("TIME_DAY_2", damaged);
        });
        engine::log::ScopedCapture log;
        DailyRewardViewController& calendar = openCalendarIn(game);
        EXPECT_EQ(calendar.CurrentIndex(), 1);
        EXPECT_EQ(calendar.claimTxt->text(), "CLAIM");
        EXPECT_TRUE(calendar.IsRewardAvailable());
        EXPECT_TRUE(log.contains("TIME_DAY_2")) << "one line says why";
        game.press("claimBtn");
        game.frames(1);
        EXPECT_EQ(game.engine().preferences().getString("TIME_DAY_3", ""), "2024:3:9:10:0:0");
        EXPECT_EQ(calendar.claimTxt->text(), "24:0:0") << "the next day waits as usual";
    }
}

TEST_F(Calendar, TheFreeCoinsButtonIsHiddenWhenNoVideoIsReady) {
    game.open("Home");
    // At once, before the networks have loaded a video: while the button is still sliding in from below
    // the screen, where no finger could press it.
    game.home().RewardBtn();
    game.run(1.0);
    ASSERT_TRUE(game.active("DailyRewardViewController"));
    EXPECT_FALSE(game.active("freeCoinsBtn"));
}

TEST(RewardTable, HasNineDaysInOrderGrowingTowardsTheLast) {
    Game game;
    const auto& rows = game.data().rewards;
    ASSERT_EQ(rows.size(), 9u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].GetDayItem(), static_cast<Tarnwick::DayItem>(i));
        if (i > 0) {
            EXPECT_GT(rows[i].GetRewardedCoins(), rows[i - 1].GetRewardedCoins());
        }
    }
}

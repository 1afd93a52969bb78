// The home screen in the real "Home" scene: the entrance and its timings, the fold-out menu row by row,
// the switches' looks from the stored switches, the exit sequences before each sub-view and the way
// back, the level and coin labels, the turning decoration with the selected gun over the chosen
// environment, the links of the fold-out buttons, and the free-coins video on the home screen.
#include "app/SimulatedAdverts.h"
#include "collection/CharacterContainer.h"
#include "collection/CharacterController.h"
#include "data/EasyType.h"
#include "data/PreferenceKey.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PlayerController.h"
#include "online/ShareManager.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/base/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/flow/ViewManager.h"
#include "screens/home/HomeManager.h"
#include "screens/home/HomeSubView.h"
#include "screens/home/HomeViewController.h"
#include "screens/rewards/DailyRewardViewController.h"
#include "services/ServicesManager.h"
#include "tests/HomeFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using fixtures::Game;

namespace {

// Must agree with Game::kFrame, 1/60 s, for a count of frames to equal the seconds meant.
constexpr int kFramesPerSecond = 60;

// Each test gets a new game on an empty save with "Home" open, so the entrance has already played
// its first frame when the test body starts.
struct HomeScreen : ::testing::Test {
    Game game;
    HomeScreen() { game.open("Home"); }

    HomeViewController& home() { return game.home(); }
    float y(engine::RectTransform* rect) const { return rect->anchoredPosition().y; }
    float x(engine::RectTransform* rect) const { return rect->anchoredPosition().x; }
    // Reads x alone to stand for the whole scale.
    float scale(engine::RectTransform* rect) const { return rect->localScale().x; }
    void frames(int count) { game.frames(count); }
};

struct HomeScreenWithSave : ::testing::Test {
    // Opens "Home" on a save that holds `values`.
    std::unique_ptr<Game> open(std::initializer_list<std::pair<const char*, int>> values) {
        // Capturing the initializer_list copies only a view of the caller's array. That is enough
        // because Game runs the function inside its constructor, while the array still exists; the
        // values are in the store before the scene opens.
        auto game = std::make_unique<Game>([values](engine::Engine& engine) {
            for (const auto& [key, value] : values) engine.preferences().setInt(key, value);
        });
        game->open("Home");
        return game;
    }
};

// A leaderboard stand-in, plugged in as the next screens will be: it records its showing.
class RecordingSubView : public HomeSubView {
  public:
    int shown = 0;
    void OnShow() override { ++shown; }
};

// The game's own curve, so expected positions follow it. The slide test below also holds plain
// numbers, which would catch a change to the curve itself.
float easeInOutQuart(float t) {
    return Tarnwick::EasyType::MatchedLerpType(Tarnwick::LerpType::EaseInOutQuart, t);
}

}  // namespace

// --- the entrance --------------------------------------------------------------------------------------

TEST_F(HomeScreen, TheEntranceSlidesTheBarGrowsTheTitleAndRaisesTheBottomRowAFifteenthApart) {
    EXPECT_EQ(game.engine().scenes().activeSceneName(), "Home");
    EXPECT_EQ(game.engine().clock().targetFrameRate(), 60);
    // One frame into a move of 0.5 s: the bar starts 100 units off its place and has covered the
    // curve's share at t = 1/30. The title takes 1 s, so its t is only 1/60.
    EXPECT_FLOAT_EQ(y(home().topBarTrans), 100.0f * (1.0f - easeInOutQuart(Game::kFrame / 0.5f)));
    EXPECT_FLOAT_EQ(scale(home().gameNameTrans), easeInOutQuart(Game::kFrame / 1.0f));
    EXPECT_FLOAT_EQ(scale(home().playButtonTrans), easeInOutQuart(Game::kFrame / 0.5f));
    struct Case {
        engine::RectTransform* button;
        int startFrame;  // frames after the showing at which its move begins
    };
    // 0.15 s is 9 frames, so the three buttons start after 9, 18 and 27.
    const Case cases[] = {
        {home().rewardBtnTrans, 9}, {home().characterBtnTrans, 18}, {home().settingBtnTrans, 27}};
    int frame = 0;
    for (const Case& c : cases) {
        // Stops one frame short of the start, checks that the button still rests, then runs that
        // one frame. For the second button that is 18 - 1 - 9 = 8 frames and then 1.
        frames(c.startFrame - 1 - frame);
        EXPECT_EQ(y(c.button), -200.0f) << "not before " << c.startFrame << " frames";
        frames(1);
        EXPECT_GT(y(c.button), -200.0f) << "moving from " << c.startFrame << " frames";
        frame = c.startFrame;
    }
    // 60 - 1 - 27 = 32 more frames; with the 27 counted above and the one that open() played, this
    // is frame 60, exactly 1 s.
    frames(kFramesPerSecond - 1 - frame);
    EXPECT_NEAR(scale(home().gameNameTrans), 1.0f, 1e-4f) << "the title grows over 1 s";
    EXPECT_NEAR(y(home().topBarTrans), 0.0f, 1e-3f);
    EXPECT_NEAR(y(home().settingBtnTrans), 150.0f, 1e-3f);
    EXPECT_EQ(home().SettingButtonTurn(), 1);
}

TEST_F(HomeScreenWithSave, TheLevelLabelShowsTheSavedLevelOrOne) {
    // Each open() builds its own Game, which lives to the end of the statement, long enough for
    // the label to be compared.
    EXPECT_EQ(open({})->home().currentLevelTxt->text(), "LEVEL: 1");
    EXPECT_EQ(open({{"TARNWICK_SAVED_LEVEL", 12}})->home().currentLevelTxt->text(), "LEVEL: 12");
}

TEST_F(HomeScreen, TheCoinLabelFollowsTheTotalEveryFrame) {
    game.setTotalCoins(345);
    frames(1);
    EXPECT_EQ(home().totalCoinsTxt->text(), "345");
}

// --- the fold-out menu ---------------------------------------------------------------------------------

TEST_F(HomeScreen, SettingsFoldsTheSixButtonsOutRowByRowAndBackIn) {
    game.run(1.0);
    game.press("settingBtnTrans");
    frames(1);
    // The turn is 1 while the menu is folded in and -1 once it has been told to fold out; the
    // press flips it.
    EXPECT_EQ(home().SettingButtonTurn(), -1);
    struct Row {
        engine::RectTransform* left;
        engine::RectTransform* right;
        int startFrame;  // 0.08 s apart, rounded up to whole frames
    };
    // 0.08 s is 4.8 frames and 0.16 s is 9.6, which round up to 5 and 10.
    const Row rows[] = {{home().rateAppBtnTrans, home().nativeShareBtnTrans, 0},
                        {home().soundButtonsTrans, home().facebookShareBtnTrans, 5},
                        {home().musicButtonsTrans, home().leaderboardBtnTrans, 10}};
    int frame = 0;
    for (const Row& row : rows) {
        frames(row.startFrame - frame);
        frame = row.startFrame;
        EXPECT_GT(x(row.left), -150.0f) << "row starting at frame " << row.startFrame;
        EXPECT_LT(x(row.right), 150.0f);
        // The last row has no successor, so the guard keeps the step to the next element inside
        // the array. It works on addresses, which is why the loop must take the rows by reference
        // and not by copy.
        if (&row != &rows[2]) {
            const Row& next = (&row)[1];
            EXPECT_EQ(x(next.left), -150.0f) << "the next row waits";
            EXPECT_EQ(x(next.right), 150.0f);
        }
    }
    // The last row set off by frame 10 and slides for half a second, so 0.6 s lets all three
    // arrive.
    game.run(0.6);
    for (const Row& row : rows) {
        EXPECT_NEAR(x(row.left), 0.0f, 1e-3f);
        EXPECT_NEAR(x(row.right), 0.0f, 1e-3f);
    }
    game.press("settingBtnTrans");
    // Long enough for the last row's 0.16 s wait and 0.5 s slide, 0.66 s in all.
    game.run(0.8);
    EXPECT_EQ(home().SettingButtonTurn(), 1);
    for (const Row& row : rows) {
        EXPECT_NEAR(x(row.left), -150.0f, 1e-3f);
        EXPECT_NEAR(x(row.right), 150.0f, 1e-3f);
    }
}

// A tween a press starts takes one step in the press's frame, with that frame's time, and one in each
// frame after: the first row's half-second slide from -150 ends 30 frames after the press.
TEST_F(HomeScreen, AFoldOutRowPressedOpenSlidesAlongItsCurveFromThePressesFrame) {
    game.run(1.5);
    game.press("settingBtnTrans");
    struct Case {
        int frames;  // counted from the press's frame
        float x;
    };
    // After one frame t is 1/30, and the curve's 8t^4 is about 0.00000988; times 150 that is
    // 0.00148, hence -149.99852. Frame 15 is the halfway point, and frame 29 mirrors the first.
    // The tolerance of 0.00002 is far below that first step, so a slide one frame late would fail.
    const Case cases[] = {{1, -149.99852f}, {15, -75.0f}, {29, -0.00148f}, {30, 0.0f}};
    int frame = 0;
    for (const Case& c : cases) {
        frames(c.frames - frame);
        frame = c.frames;
        EXPECT_NEAR(x(home().rateAppBtnTrans), c.x, 2e-5f) << c.frames << " frames";
        EXPECT_NEAR(x(home().rateAppBtnTrans),
                    -150.0f + 150.0f * easeInOutQuart(c.frames * Game::kFrame / 0.5f), 2e-5f);
    }
}

TEST_F(HomeScreen, TheRowsAreEightHundredthsOfASecondApart) {
    game.run(1.0);
    // Called directly between two frames rather than through a queued tap, so the next frame is
    // the first to count towards the 0.08 s.
    home().SettingBtn();
    // Row 2 starts at the first frame at or after 0.08 s, row 3 at or after 0.16 s.
    frames(4);  // 0.0667 s
    EXPECT_EQ(x(home().soundButtonsTrans), -150.0f);
    frames(1);  // 0.0833 s
    EXPECT_GT(x(home().soundButtonsTrans), -150.0f);
    EXPECT_EQ(x(home().musicButtonsTrans), -150.0f);
    frames(4);  // 0.15 s
    EXPECT_EQ(x(home().musicButtonsTrans), -150.0f);
    frames(1);  // 0.1667 s
    EXPECT_GT(x(home().musicButtonsTrans), -150.0f);
}

TEST_F(HomeScreen, ReturningFromAnotherSceneFindsTheMenuFoldedIn) {
    game.run(1.0);
    home().SettingBtn();
    game.run(1.0);
    // Makes sure the menu really is out; otherwise finding it folded in later would prove nothing.
    ASSERT_NEAR(x(home().rateAppBtnTrans), 0.0f, 1e-3f);
    ViewManager::Instance()->LoadScene("Home", 0.0f);  // by way of "Loading", as from another scene
    frames(3);
    ASSERT_EQ(game.engine().scenes().activeSceneName(), "Loading");
    // The home view can still be reached while "Loading" is the active scene, but hidden. It has
    // to be back at its starting positions by now, or the next showing would begin with the menu
    // out.
    EXPECT_FALSE(home().gameObject().activeSelf());
    EXPECT_EQ(x(home().rateAppBtnTrans), -150.0f);
    EXPECT_EQ(x(home().leaderboardBtnTrans), 150.0f);
    // -200 and 0 are the places from which the entrance moves the bottom row and grows the play
    // button.
    EXPECT_EQ(y(home().settingBtnTrans), -200.0f);
    EXPECT_EQ(scale(home().playButtonTrans), 0.0f);
    game.run(1.0);
    ASSERT_EQ(game.engine().scenes().activeSceneName(), "Home");
    EXPECT_EQ(home().SettingButtonTurn(), 1);
    EXPECT_EQ(x(home().rateAppBtnTrans), -150.0f);
}

// --- the switches --------------------------------------------------------------------------------------

TEST_F(HomeScreenWithSave, TheSwitchesLookAsTheyAreStoredAndSwapWhenPressed) {
    struct Case {
        int sound;
        int music;
    };
    // The four combinations show that neither switch's look or stored value leans on the other's.
    for (const Case c : {Case{1, 1}, Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE("sound " + std::to_string(c.sound) + ", music " + std::to_string(c.music));
        auto game = open({{"SOUND_KEY", c.sound}, {"MUSIC_KEY", c.music}});
        HomeViewController& home = game->home();
        EXPECT_EQ(home.soundOnBtn->activeSelf(), c.sound == 1);
        EXPECT_EQ(home.soundOffBtn->activeSelf(), c.sound == 0);
        EXPECT_EQ(home.musicOnBtn->activeSelf(), c.music == 1);
        EXPECT_EQ(home.musicOffBtn->activeSelf(), c.music == 0);

        // The switches sit in the fold-out rows, so the entrance must finish and the menu open
        // before press() can reach them.
        game->run(1.0);
        home.SettingBtn();
        game->run(1.0);
        // Of each pair only the button that matches the stored value is active, and press() fails
        // on an inactive one. Both taps are queued before the one frame that delivers them.
        game->press(c.sound == 1 ? "soundOnBtn" : "soundOffBtn");
        game->press(c.music == 1 ? "musicOnBtn" : "musicOffBtn");
        game->frames(1);
        EXPECT_EQ(home.soundOnBtn->activeSelf(), c.sound == 0) << "pressed: the other look";
        EXPECT_EQ(home.soundOffBtn->activeSelf(), c.sound == 1);
        EXPECT_EQ(home.musicOnBtn->activeSelf(), c.music == 0);
        // A press stores the opposite value: 1 becomes 0 and 0 becomes 1.
        EXPECT_EQ(game->engine().preferences().getInt("SOUND_KEY", 1), 1 - c.sound);
        EXPECT_EQ(game->engine().preferences().getInt("MUSIC_KEY", 1), 1 - c.music);
    }
}

// --- the exit sequences and the sub-views --------------------------------------------------------------

TEST_F(HomeScreen, EachExitSequenceOpensItsSubViewAfterItsOwnDelay) {
    // Created in the open scene's world, since the shipped screen has no leaderboard view for the
    // third case to open.
    auto* leaderboard = game.engine().world().createObject("Leaderboard")->addComponent<RecordingSubView>();
    // Pointers to members let one loop drive three buttons: `press` is called on the home screen
    // and `view` picks the sub-view that it should open.
    struct Case {
        void (HomeViewController::*press)();
        HomeSubView* HomeViewController::*view;
        int framesToOpen;  // 0.45 s or 0.8 s
        float titleSeconds;
    };
    const Case cases[] = {
        {&HomeViewController::PlayBtn, &HomeViewController::environmentViewControl, 27, 0.5f},
        {&HomeViewController::RewardBtn, &HomeViewController::dailyRewardViewControl, 48, 0.5f},
        {&HomeViewController::LeaderboardBtn, &HomeViewController::leaderboardView, 27, 1.0f},
    };
    for (const Case& c : cases) {
        // Plugged in from the first round on, although only the third button should open it; the
        // count after the loop relies on that.
        home().leaderboardView = leaderboard;
        leaderboard->gameObject().setActive(false);
        game.run(1.5);
        HomeSubView* view = home().*c.view;
        ASSERT_TRUE(view);
        (home().*c.press)();
        // No frame has run since the press, yet the title has already shrunk by one step: the exit
        // sequence does its first step inside the call, using the time of the last frame.
        const float titleAfterOneFrame = scale(home().gameNameTrans);
        EXPECT_FLOAT_EQ(titleAfterOneFrame, 1.0f - easeInOutQuart(Game::kFrame / c.titleSeconds));
        // Checked on both sides of the delay: still hidden after 26 frames and shown after 27 for
        // 0.45 s, or 47 and 48 for 0.8 s.
        frames(c.framesToOpen - 1);
        EXPECT_FALSE(view->gameObject().activeSelf()) << c.framesToOpen << " frames";
        EXPECT_EQ(y(home().settingBtnTrans) < 150.0f, true) << "the bottom row is leaving";
        frames(1);
        EXPECT_TRUE(view->gameObject().activeSelf());
        game.run(1.0);
        EXPECT_EQ(scale(home().playButtonTrans), 0.0f);
        EXPECT_NEAR(y(home().rewardBtnTrans), -200.0f, 1e-3f);
        EXPECT_NEAR(y(home().topBarTrans), 0.0f, 1e-3f) << "the top bar stays";
        // Brings the home elements back for the next round, whose opening 1.5 s lets them settle.
        // The view is hidden by hand because this call is made without the view's own close
        // button.
        home().OnSubViewClose();
        view->gameObject().setActive(false);
    }
    // One showing in three rounds: the play and reward buttons did not open it.
    EXPECT_EQ(leaderboard->shown, 1);
    EXPECT_EQ(home().SettingButtonTurn(), -1) << "the leaderboard button flipped the fold-out";
}

// A press reaches its button with its own frame's time: what it starts counts from that frame, so the
// list opens 0.45 s later, in the 27th frame that follows the press's frame.
TEST_F(HomeScreen, ThePlayButtonOpensTheListFourtyFiveHundredthsAfterThePress) {
    game.run(1.5);
    game.press("playButtonTrans");
    frames(27);  // the press's frame and 26 more
    EXPECT_FALSE(game.active("EnvironmentViewController"));
    frames(1);
    EXPECT_TRUE(game.active("EnvironmentViewController"));
}

TEST_F(HomeScreen, ClosingASubViewBringsTheTitlePlayButtonAndBottomRowBack) {
    game.run(1.5);
    game.press("playButtonTrans");
    game.run(1.5);
    ASSERT_TRUE(game.active("EnvironmentViewController"));
    // The view's own button is pressed here, so hiding the view and bringing home back both have
    // to come from the game's code, not from the test.
    game.press("CloseEnvironmentViewBtn");
    frames(1);
    EXPECT_FALSE(game.active("EnvironmentViewController"));
    game.run(1.0);
    EXPECT_NEAR(scale(home().gameNameTrans), 1.0f, 1e-3f);
    EXPECT_NEAR(scale(home().playButtonTrans), 1.0f, 1e-3f);
    EXPECT_NEAR(y(home().settingBtnTrans), 150.0f, 1e-3f);
}

TEST_F(HomeScreen, WithoutALeaderboardTheRanksButtonOpensNothingButStillFolds) {
    game.run(1.5);
    home().SettingBtn();
    game.run(1.0);
    game.press("leaderboardBtnTrans");
    game.run(1.5);
    // SettingBtn turned 1 into -1, and the ranks button turned it back to 1, which folds the menu
    // in.
    EXPECT_EQ(home().SettingButtonTurn(), 1);
    EXPECT_NEAR(x(home().leaderboardBtnTrans), 150.0f, 1e-3f) << "folded in";
    EXPECT_FALSE(game.active("EnvironmentViewController"));
    EXPECT_FALSE(game.active("DailyRewardViewController"));
    EXPECT_EQ(scale(home().playButtonTrans), 0.0f) << "the home elements left as for a sub-view";
}

TEST_F(HomeScreen, TheGunsButtonAsksForTheCharacterSceneAfterThreeTenths) {
    game.run(1.5);
    game.press("HomeViewController/characterBtnTrans");
    // 0.25 s falls short of the 0.3 s delay and the further 0.1 s goes past it, so the two checks
    // bracket the moment of the load.
    game.run(0.25);
    EXPECT_EQ(game.engine().scenes().activeSceneName(), "Home");
    game.run(0.1);
    EXPECT_EQ(game.engine().scenes().activeSceneName(), "Loading");
    game.run(3.0);
    EXPECT_EQ(game.engine().scenes().activeSceneName(), "Character");
}

TEST_F(HomeScreen, RateOpensTheStoreLinkShareTheShareSheetAndSocialShareTheFeedDialog) {
    game.run(1.5);
    home().SettingBtn();
    game.run(1.0);
    auto& platform = dynamic_cast<engine::HeadlessPlatform&>(game.engine().platform());
    for (const char* button : {"rateAppBtnTrans", "nativeShareBtnTrans", "facebookShareBtnTrans"}) {
        // Each press gets a frame of its own, so the links are recorded in the order of the list.
        game.press(button);
        frames(1);
    }
    const std::string& storeLink = Tarnwick::ServicesManager::Instance()->ShareManager()->AppUrl();
    ASSERT_FALSE(storeLink.empty());
    // Three buttons but two links: the native share goes to the platform's share sheet and is
    // counted under shares().
    ASSERT_EQ(platform.openedUrls().size(), 2u);
    EXPECT_EQ(platform.openedUrls()[0], storeLink);
    EXPECT_NE(platform.openedUrls()[1].find("/dialog/feed?"), std::string::npos)
        << "the social share's feed dialog";
    EXPECT_EQ(platform.shares().size(), 1u);
}

// --- the decoration ------------------------------------------------------------------------------------

TEST_F(HomeScreen, TheRingsTurnAndReverseEveryRandSecondsWhileTheGunAlwaysTurnsOneWay) {
    HomeManager& manager = game.homeManager();
    ASSERT_GE(manager.Rand(), 10);
    ASSERT_LE(manager.Rand(), 14);
    const auto yaw = [](engine::Transform* t) { return engine::eulerFromQuat(t->localRotation()).y; };
    const auto turned = [&](engine::Transform* t, auto step) {
        const float before = yaw(t);
        step();
        // The yaw may wrap at a full turn, so the difference is brought into -180..180: from 5 to
        // 350 degrees reads as -15, not 345.
        return std::remainder(yaw(t) - before, 360.0f);
    };
    const auto oneSecond = [&] { frames(kFramesPerSecond); };
    game.run(1.0);
    EXPECT_TRUE(manager.ChangeRotation());
    // Each measurement runs a second of the game itself, so after the four of them 5 s have passed
    // and the first reversal, due after 10 s at the earliest, is still ahead.
    EXPECT_NEAR(turned(manager.bigTargetTrans, oneSecond), -15.0f, 0.05f);
    EXPECT_NEAR(turned(manager.mediumTargetTrans, oneSecond), 20.0f, 0.05f);
    EXPECT_NEAR(turned(manager.normalTargetTrans, oneSecond), -15.0f, 0.05f);
    EXPECT_NEAR(turned(manager.characterTrans, oneSecond), -20.0f, 0.05f);
    // Adds up to Rand() + 1.1 s since the start of the test. With 10 that is 11.1 s: past the
    // reversal at 10 and, with the 3 s measured next, well before the one at 20.
    game.run(manager.Rand() - 4.0 + 0.1);  // past the first reversal
    EXPECT_FALSE(manager.ChangeRotation());
    EXPECT_NEAR(turned(manager.bigTargetTrans, oneSecond), 15.0f, 0.05f);
    EXPECT_NEAR(turned(manager.mediumTargetTrans, oneSecond), -20.0f, 0.05f);
    EXPECT_NEAR(turned(manager.characterTrans, oneSecond), -20.0f, 0.05f) << "the gun keeps its sense";
    // With a Rand() of 10 throughout, this reaches 11.1 + 3 + 9 = 23.1 s, after the second
    // reversal and before a third.
    game.run(manager.Rand() - 1.0);
    EXPECT_TRUE(manager.ChangeRotation()) << "and again after rand seconds";
}

TEST_F(HomeScreenWithSave, TheGunShownIsTheSelectedOneAndAStoredIndexBeyondTheListShowsTheLast) {
    for (const int stored : {1, 99, -3}) {
        SCOPED_TRACE("stored gun " + std::to_string(stored));
        // The second and the last of the shipped guns are owned.
        auto game = open({{"TARNWICK_CURRENT_CHARACTER", stored}, {"Blaster", 1}, {"Goldfinger", 1}});
        const auto& guns = Tarnwick::ServicesManager::Instance()->CharacterContainer()->CharacterControls();
        // The negative case is settled before the conversion to size_t, where -3 would turn into a
        // huge number and pick the last gun. So 1 stays 1, 99 becomes the last index and -3
        // becomes 0.
        const std::size_t shown = stored < 0 ? 0 : std::min<std::size_t>(stored, guns.size() - 1);
        const HomeManager& manager = game->homeManager();
        EXPECT_EQ(manager.characterMeshFilter->sharedMesh(), guns[shown]->GetMeshFilter(0)->sharedMesh());
        EXPECT_EQ(manager.characterMeshRenderer->sharedMaterial(),
                  guns[shown]->GetMeshRender(0)->sharedMaterial());
    }
}

// A save edited to select a gun that was never bought: the home screen and the level both arm the owned
// gun nearest to it.
TEST_F(HomeScreenWithSave, AStoredGunNeverBoughtGivesWayToTheNearestOwnedOneAtHomeAndInPlay) {
    // The fourth shipped gun is selected; of the guns around it only the second is owned.
    auto game = open({{"TARNWICK_CURRENT_CHARACTER", 3}, {"Blaster", 1}});
    const auto& guns = Tarnwick::ServicesManager::Instance()->CharacterContainer()->CharacterControls();
    ASSERT_GT(guns.size(), 4u);
    // The test rests on the selected gun being locked; were it owned in the shipped list, no
    // fallback would take place.
    ASSERT_FALSE(guns[3]->IsUnlocked());
    const CharacterController& owned = *guns[1];
    const HomeManager& manager = game->homeManager();
    EXPECT_EQ(manager.characterMeshFilter->sharedMesh(), owned.GetMeshFilter(0)->sharedMesh());
    EXPECT_EQ(manager.characterMeshRenderer->sharedMaterial(), owned.GetMeshRender(0)->sharedMaterial());

    game->engine().scenes().loadScene("Ingame");
    // One frame carries out the load and the next starts the scene's objects, the same two steps
    // as in open().
    game->frames(2);
    ASSERT_EQ(game->engine().scenes().activeSceneName(), "Ingame");
    const PlayerController& gun = *PlayerController::Instance();
    // The force is compared as well as the mesh, so the level must play with the owned gun and not
    // merely draw it.
    EXPECT_EQ(gun.shootingForce, owned.ShootingForce());
    EXPECT_EQ(gun.meshFilter->sharedMesh(), owned.GetMeshFilter(0)->sharedMesh());
    // The default of -1 would give away a key that had been removed; 3 means the selection is
    // still stored.
    EXPECT_EQ(game->engine().preferences().getInt("TARNWICK_CURRENT_CHARACTER", -1), 3)
        << "the save is not rewritten";
}

// A total edited below 0 shows as 0, and coins won count up from 0.
TEST_F(HomeScreenWithSave, ATotalStoredBelowZeroShowsAsZeroAndRewardsCountFromIt) {
    auto game = open({{"TOTALCOINS", -500}});
    game->run(1.5);
    EXPECT_EQ(game->home().totalCoinsTxt->text(), "0");
    game->press("rewardBtnTrans");
    game->run(1.5);
    game->press("claimBtn");
    game->run(1.0);
    const int firstDay = game->data().rewards[0].GetRewardedCoins();
    // The reward is added to 0, not to the stored -500: a first day of 50 would give 50, not -450.
    EXPECT_EQ(game->totalCoins(), firstDay);
    EXPECT_EQ(game->home().totalCoinsTxt->text(), std::to_string(firstDay));
}

TEST(HomeScenery, TheChosenEnvironmentsSceneryShowsAndAChoiceBeyondTheListShowsTheLast) {
    using Tarnwick::EnvironmentType;
    struct Case {
        int chosen;
        EnvironmentType shown;
    };
    for (const Case c : {Case{1, EnvironmentType::DESERT}, Case{4, EnvironmentType::SPRING},
                         Case{9, EnvironmentType::SPRING}, Case{-2, EnvironmentType::FOREST}}) {
        SCOPED_TRACE("chosen " + std::to_string(c.chosen));
        Game game;
        // Has to stand between the two: Game's constructor resets the choice to FOREST, and the
        // home scene picks its scenery as it opens.
        IngameManager::SetEnvironmentType(static_cast<EnvironmentType>(c.chosen));
        game.open("Home");
        for (const Tarnwick::BackgroundSelectionData& scenery :
             game.homeManager().listBackgroundSelectionData)
            EXPECT_EQ(scenery.BackgroundObject()->activeSelf(), scenery.EnvironmentType() == c.shown);
    }
}

// --- the free-coins video ------------------------------------------------------------------------------

TEST_F(HomeScreen, AVideoWatchedOnTheHomeScreenPaysAMultipleOfFive) {
    game.run(2.0);  // the simulated networks load their videos in 1 s
    game.press("rewardBtnTrans");
    game.run(1.5);
    ASSERT_TRUE(game.active("freeCoinsBtn")) << "a video is ready";
    const int before = game.totalCoins();
    game.press("freeCoinsBtn");
    frames(30);  // the video pauses the game's time: count frames
    EXPECT_FALSE(game.active("freeCoinsBtn")) << "hidden once pressed";
    // endByName answers with an error text, so the empty string means that the video was running
    // and has been ended as watched.
    ASSERT_EQ(runningAdService()->endByName("finish"), "");
    game.run(1.5);
    const int gift = game.totalCoins() - before;
    // With the check for multiples of 5, the gifts allowed are 100, 105 and so on up to 145.
    EXPECT_GE(gift, 100);
    EXPECT_LT(gift, 150);
    EXPECT_EQ(gift % 5, 0) << gift;
}

// --- the way back ---------------------------------------------------------------------------------------

TEST(HomeScreenReturn, TheResultScreensHomeButtonLeadsThroughLoadingBackToTheHomeScreen) {
    Game game;
    game.open("Ingame");
    // The game is ended directly, and the 1.5 s that follow give the result screen time to bring
    // its home button within reach of a press.
    IngameManager::Instance()->GameOver();
    game.run(1.5);
    game.press("homeBtnTrans");
    game.run(0.3);  // the press's frame and 17 more
    EXPECT_EQ(game.engine().scenes().activeSceneName(), "Ingame");
    game.frames(1);  // 0.3 s after the press's frame
    EXPECT_EQ(game.engine().scenes().activeSceneName(), "Loading");
    game.run(0.5);
    ASSERT_EQ(game.engine().scenes().activeSceneName(), "Home");
    // Fetched only now: this game began in "Ingame", so the home screen is asked for once its
    // scene is known to be active.
    HomeViewController& home = game.home();
    EXPECT_TRUE(home.gameObject().activeSelf());
    EXPECT_TRUE(home.environmentViewControl && home.dailyRewardViewControl) << "the new scene's sub-views";
    game.run(1.0);
    EXPECT_NEAR(home.settingBtnTrans->anchoredPosition().y, 150.0f, 1e-3f) << "its entrance played";
}

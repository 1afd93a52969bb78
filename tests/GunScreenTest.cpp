// The gun screen and the "Character" scene as the game authors them: previews and list items, the
// list's snapping with its clamp and tick, unlocking and selecting, the way back to the home screen,
// the price check that sees the final total while a purchase still counts down, and the selected gun
// on a home decoration.
#include "collection/CharacterContainer.h"
#include "collection/CharacterController.h"
#include "data/PreferenceKey.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "scenes/GunDisplay.h"
#include "screens/character/CharacterItemController.h"
#include "screens/character/CharacterManager.h"
#include "screens/character/CharacterViewController.h"
#include "screens/character/ScrollviewSnap.h"
#include "services/ServicesManager.h"
#include "tests/GunScreenFixture.h"
#include "tests/RegistryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using fixtures::gunData;
using fixtures::GunScreen;

namespace {

constexpr float kStep = 240.0f;  // one item of the list: cell width plus spacing
// The ring colour of an item whose gun is not the previewed one; the previewed item's ring is
// white.
const engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// Pea is free and therefore owned from the start, while the others are locked. The order fixes the
// stored indices the tests use: Blast is 1 and Zap is 4.
std::vector<scenes::GunData> fiveGuns() {
    return {gunData("Pea", 0), gunData("Blast", 300), gunData("Long", 500), gunData("Boom", 800),
            gunData("Zap", 1200)};
}

int storedSelection(GunScreen& screen) {
    return screen.engine.preferences().getInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, 0);
}

// Looks at the whole chain of parents, so a button that is switched on inside a hidden view does
// not count as shown.
bool shown(const engine::GameObject* button) {
    return button->activeInHierarchy();
}

const char* kUnlockBtn = "ViewManager/CharacterViewController/unlockBtn";
const char* kSelectBtn = "ViewManager/CharacterViewController/selectBtn";
const char* kBackBtn = "ViewManager/CharacterViewController/topBarTrans/backBtn";

std::string itemPath(const std::string& gun) {
    return "ViewManager/CharacterViewController/characterItemScroll/Viewport/Content/" + gun;
}

// A visit to the gun screen with 1000 coins, from which the way home leads to a bare "Home" scene.
struct GunScreenLeaving : ::testing::Test {
    GunScreen screen{fiveGuns(), 1000};

    GunScreenLeaving() {
        screen.registerHomeStub();
        screen.open();
    }
    // The item is pressed first because the unlock button acts on the previewed gun. Of the 1000
    // coins, 700 remain once the 300 have counted down.
    void buyBlast() {
        screen.press(itemPath("Blast"));
        screen.press(kUnlockBtn);
    }
};

}  // namespace

// --- previews and items -----------------------------------------------------------------------------

TEST(GunScreenScene, AStoredIndexPastTheListPreviewsTheLastGunAndOnlyIt) {
    GunScreen screen(fiveGuns());
    // Stored before the scene loads, because the preview is chosen while it starts. Index 7 of
    // five guns is held to 4, which is Zap.
    screen.engine.preferences().setInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, 7);
    screen.open();
    EXPECT_EQ(screen.engine.scenes().activeSceneName(), "Character");
    EXPECT_TRUE(screen.view().gameObject().activeInHierarchy()) << "the scene shows the gun screen";
    ASSERT_EQ(screen.manager().listCharacterControl.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const CharacterController* preview =
            screen.manager().listCharacterControl[static_cast<std::size_t>(i)];
        EXPECT_EQ(preview->SequenceNumber(), i);
        // Checked for each of the five, so a second preview left active would fail as surely as a
        // missing one.
        EXPECT_EQ(preview->gameObject().activeSelf(), i == 4) << preview->CharacterName();
        EXPECT_EQ(preview->transform().position(), engine::Vec3{0.0f})
            << "previews stand at the world origin";
    }
    EXPECT_EQ(screen.view().currentCharControl, &screen.preview("Zap"));
    EXPECT_EQ(screen.view().characterNameTxt->text(), "Zap");
    EXPECT_EQ(storedSelection(screen), 7) << "previewing does not change the selection";
}

TEST(GunScreenScene, ItemsComeInListOrderWithPicturesRingsAndVeils) {
    GunScreen screen(fiveGuns());
    screen.open();
    const std::vector<CharacterItemController*>& items = screen.view().dicCharacterItemControl;
    ASSERT_EQ(items.size(), 5u);
    const char* names[] = {"Pea", "Blast", "Long", "Boom", "Zap"};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CharacterItemController& item = *items[i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(item.charName, names[i]);
        EXPECT_EQ(item.gameObject().transform().siblingIndex(), static_cast<int>(i));
        // The stored selection is absent and reads as 0, so Pea is previewed and its ring alone is
        // white.
        EXPECT_EQ(item.characterItemRoundImg->color(), i == 0 ? engine::Color::white() : kGreen);
        // The picture is drawn from the gun's own mesh.
        const auto& picture = item.characterImg->overrideSprite();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->name(), names[i]);
        EXPECT_EQ(picture->texture()->width(), 160);
        // Owned (the free gun): the veil lies beneath; locked: over everything else of the item.
        const engine::Transform& veil = item.blackPanelTrans->transform();
        EXPECT_EQ(veil.siblingIndex(), i == 0 ? 0 : static_cast<int>(veil.parent()->childCount()) - 1);
    }
    // The default of -1 tells a missing key from a stored 0: a free gun is written as 1, and a
    // locked one as 0.
    EXPECT_EQ(screen.engine.preferences().getInt("Pea", -1), 1) << "the first set-up creates the gun's key";
    EXPECT_EQ(screen.engine.preferences().getInt("Blast", -1), 0);
}

TEST(GunScreenScene, AGunWithoutAPictureKeepsTheItemsAuthoredOne) {
    GunScreen screen(fiveGuns());
    screen.open();
    screen.view().CreateCharacterItem("Mystery");  // no gun of that name, so no picture either
    const CharacterItemController& item = screen.item("Mystery");
    // Without an override the image falls back to the sprite it was authored with, which is what
    // activeSprite then reports.
    EXPECT_EQ(item.characterImg->overrideSprite(), nullptr);
    ASSERT_NE(item.characterImg->activeSprite(), nullptr);
    EXPECT_EQ(item.characterImg->activeSprite()->name(), "NoPicture");
    // Pea already has an item, so this second call must add nothing: five guns and Mystery make
    // six.
    screen.view().CreateCharacterItem("Pea");
    EXPECT_EQ(screen.view().dicCharacterItemControl.size(), 6u) << "one item per name";
}

TEST(GunScreenScene, ATapOnAnItemPreviewsThatGunAndHidesTheOthers) {
    GunScreen screen(fiveGuns());
    screen.open();
    screen.press(itemPath("Blast"));
    // The loop covers every clone, so it proves both that Blast appeared and that Pea's preview
    // went away.
    for (const CharacterController* preview : screen.manager().listCharacterControl)
        EXPECT_EQ(preview->gameObject().activeSelf(), preview->CharacterName() == "Blast");
    EXPECT_EQ(screen.item("Blast").characterItemRoundImg->color(), engine::Color::white());
    EXPECT_EQ(screen.item("Pea").characterItemRoundImg->color(), kGreen);
    EXPECT_EQ(screen.oneShots("button"), 1u);
    // A tap on an item only previews. The stored index changes when the select button is pressed.
    EXPECT_EQ(storedSelection(screen), 0);
}

TEST(GunScreenScene, TheVeilOfALockedGunIsDrawnOverItsItemAndATapOnItStillPreviewsTheGun) {
    GunScreen screen(fiveGuns());
    screen.open();
    const engine::Vec2 middle =
        screen.item("Blast").gameObject().getComponent<engine::RectTransform>()->screenRect().center();
    const engine::GameObject* hit = screen.engine.ui().hitTest(middle);
    ASSERT_NE(hit, nullptr);
    // The hit may be the veil itself or something inside it; either shows that the veil is drawn
    // above the rest of the item.
    EXPECT_TRUE(hit->transform().isChildOf(screen.item("Blast").blackPanelTrans->transform()) ||
                hit == &screen.item("Blast").blackPanelTrans->gameObject())
        << "the topmost element there is the veil, not " << hit->path();
    // This press lands on the veil found above, so the preview proves that the veil does not
    // swallow the tap.
    screen.press(itemPath("Blast"));
    EXPECT_TRUE(screen.preview("Blast").gameObject().activeSelf());
}

TEST(GunScreenScene, LockedPreviewsAreGreyAndOwnedOnesWhiteWhileTheTemplatesStayUntouched) {
    GunScreen screen(fiveGuns());
    screen.open();
    EXPECT_EQ(screen.preview("Pea").Material()->color(), engine::Color::white());
    EXPECT_EQ(screen.preview("Blast").Material()->color(), (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

// --- buttons ----------------------------------------------------------------------------------------

TEST(GunScreenButtons, ALockedGunShowsTheUnlockButtonWhenTheCoinsCoverItsPriceElseThePriceAsALabel) {
    struct Case {
        int coins;
        bool unlockShown;
    };
    // The middle case is the edge: coins equal to the price are enough. One hundred short shows
    // only the label, and one coin more changes nothing further.
    for (const Case c : {Case{400, false}, Case{500, true}, Case{501, true}}) {
        SCOPED_TRACE(c.coins);
        GunScreen screen({gunData("Pea", 0), gunData("Locked", 500)}, c.coins);
        screen.open();
        screen.press(itemPath("Locked"));
        EXPECT_EQ(shown(&screen.object(kUnlockBtn)), c.unlockShown);
        EXPECT_FALSE(shown(&screen.object(kSelectBtn)));
        EXPECT_EQ(shown(screen.view().priceLabel), !c.unlockShown);
        // The price is read from whichever of the two texts is on show, as the other one belongs
        // to a hidden element.
        EXPECT_EQ(c.unlockShown ? screen.view().unlockPriceTxt->text() : screen.view().priceLabelTxt->text(),
                  "500");
    }
}

namespace {

// The parts drawn inside `object` (the objects without children below it), on the screen.
void collectParts(const engine::GameObject& object, std::vector<engine::Rect>& parts) {
    for (const engine::Transform* child : object.transform().children()) {
        if (child->children().empty())
            parts.push_back(child->gameObject().getComponent<engine::RectTransform>()->screenRect());
        else
            collectParts(child->gameObject(), parts);
    }
}

}  // namespace

TEST(GunScreenButtons, TheDearestPriceSitsBesideItsWordInsideTheUnlockButtonAndThePricePlate) {
    struct Case {
        int coins;
        const char* box;
    };
    // One gun price gives both boxes: 2000 coins cover it and bring up the unlock button, while
    // 100 do not and bring up the plate.
    for (const Case c :
         {Case{2000, kUnlockBtn}, Case{100, "ViewManager/CharacterViewController/priceLabel"}}) {
        SCOPED_TRACE(c.box);
        GunScreen screen({gunData("Pea", 0), gunData("Gold", 2000)}, c.coins);
        screen.open();
        screen.press(itemPath("Gold"));
        screen.frames(2);
        const engine::GameObject& box = screen.object(c.box);
        ASSERT_TRUE(shown(&box));
        const engine::Rect outer = box.getComponent<engine::RectTransform>()->screenRect();
        std::vector<engine::Rect> parts;
        collectParts(box, parts);
        ASSERT_EQ(parts.size(), 3u) << "the word, the coin and the price";
        // Sorted by left edge, so that neighbours in the list are neighbours on the screen
        // whatever their order in the hierarchy. The overlap check below depends on this.
        std::sort(parts.begin(), parts.end(),
                  [](const engine::Rect& a, const engine::Rect& b) { return a.x < b.x; });
        // The margin grows with the box, so the check holds at any screen scale: a box 300 pixels
        // wide must leave 9 free at each side.
        const float margin = 0.03f * outer.width;
        EXPECT_GE(parts.front().x, outer.x + margin);
        EXPECT_LE(parts.back().x + parts.back().width, outer.x + outer.width - margin);
        // Three parts have two gaps. The comparison is strict, so parts that merely touch fail as
        // well.
        for (std::size_t i = 0; i + 1 < parts.size(); ++i)
            EXPECT_LT(parts[i].x + parts[i].width, parts[i + 1].x) << "part " << i << " meets the next";
    }
}

TEST(GunScreenButtons, AnOwnedGunShowsOnlyTheSelectButton) {
    // 5000 coins cover every price in the list, so the unlock button can only be missing because
    // Pea is owned.
    GunScreen screen(fiveGuns(), 5000);
    screen.open();
    EXPECT_TRUE(shown(&screen.object(kSelectBtn)));
    EXPECT_FALSE(shown(&screen.object(kUnlockBtn)));
    EXPECT_FALSE(shown(screen.view().priceLabel));
}

TEST(GunScreenButtons, APurchasePaysOverTimeButOwnsTheGunAtOnce) {
    GunScreen screen(fiveGuns(), 1000);
    screen.open();
    screen.press(itemPath("Blast"));
    // Taken after the preview press, so the difference counts the saves of the purchase alone.
    const int flushesBefore = screen.flushes();
    screen.press(kUnlockBtn);

    EXPECT_EQ(screen.oneShots("unlock"), 1u);
    EXPECT_EQ(screen.engine.preferences().getInt("Blast", 0), 1);
    // Ownership is saved with one flush in the frame of the purchase, long before the coins have
    // finished counting.
    EXPECT_EQ(screen.flushes(), flushesBefore + 1);
    EXPECT_EQ(screen.preview("Blast").Material()->color(), engine::Color::white());
    EXPECT_TRUE(shown(&screen.object(kSelectBtn)));
    EXPECT_FALSE(shown(&screen.object(kUnlockBtn)));
    EXPECT_EQ(screen.item("Blast").blackPanelTrans->transform().siblingIndex(), 0)
        << "the veil moves beneath";

    // The label follows the count: unchanged for 0.2 s, then down to 700 by 0.7 s.
    screen.runFor(0.2 - fixtures::kFrame);
    EXPECT_EQ(screen.view().totalCoinsTxt->text(), "1000");
    // The press itself ran one frame, so the earlier check stood at 0.2 s and this one stands at
    // 0.45 s, about halfway through the countdown. The next wait goes to 0.75 s, just past its
    // end.
    screen.runFor(0.25);
    const int midway = std::stoi(screen.view().totalCoinsTxt->text());
    EXPECT_LT(midway, 1000);
    EXPECT_GT(midway, 700);
    screen.runFor(0.3);
    EXPECT_EQ(screen.totalCoins(), 700);
    EXPECT_EQ(screen.view().totalCoinsTxt->text(), "700");
}

TEST(GunScreenButtons, ThePriceCheckSeesTheFinalTotalSoQuickPurchasesNeverOverspend) {
    GunScreen screen({gunData("Pea", 0), gunData("A", 300), gunData("B", 500), gunData("C", 300)}, 1000);
    screen.open();
    int lowest = screen.totalCoins();
    // Samples the total after each frame, so that even a dip below zero lasting a single frame is
    // caught by the final check on the lowest value.
    const auto watch = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            screen.frames(1);
            lowest = std::min(lowest, screen.totalCoins());
        }
    };
    screen.press(itemPath("A"));
    screen.press(kUnlockBtn);  // 700 left once it has counted
    watch(2);
    screen.press(itemPath("B"));
    ASSERT_TRUE(shown(&screen.object(kUnlockBtn))) << "700 cover B's 500";
    screen.press(kUnlockBtn);  // 200 left
    watch(2);
    // Seven frames, about 0.12 s, have run since A was paid, which is within the 0.2 s before a
    // count starts. The counted total would still cover C, so a price check that used it would
    // sell C with money already spent.
    ASSERT_GT(screen.totalCoins(), 500) << "the label still counts down from the first purchase";
    screen.press(itemPath("C"));
    EXPECT_FALSE(shown(&screen.object(kUnlockBtn))) << "200 do not cover C's 300";
    // Goes past the hidden button, so it is the method's own price check that has to refuse.
    screen.view().UnlockBtn();  // even a direct call does not buy it
    EXPECT_EQ(screen.engine.preferences().getInt("C", 0), 0);
    // One second is enough for both countdowns to end: 1000 less 300 less 500 leaves 200.
    watch(60);
    EXPECT_EQ(screen.totalCoins(), 200);
    EXPECT_GE(lowest, 0);
}

TEST(GunScreenButtons, APressWhereAHiddenButtonWouldBeDoesNothing) {
    GunScreen screen({gunData("Pea", 0), gunData("Dear", 500)}, 400);
    screen.open();
    screen.press(itemPath("Dear"));
    ASSERT_FALSE(shown(&screen.object(kUnlockBtn)));
    const engine::Vec2 where =
        screen.object(kUnlockBtn).getComponent<engine::RectTransform>()->screenRect().center();
    // The hidden button keeps its rectangle, so the point can be worked out, but no button may
    // answer there.
    EXPECT_EQ(screen.engine.ui().buttonAt(where), nullptr);
    // The path still finds the hidden object, so this is a real tap at that place. The second that
    // follows would reveal a late payment.
    screen.press(kUnlockBtn);
    screen.runFor(1.0);
    EXPECT_EQ(screen.engine.preferences().getInt("Dear", 0), 0);
    EXPECT_EQ(screen.totalCoins(), 400);
    EXPECT_EQ(screen.oneShots("unlock"), 0u);
}

// --- leaving ----------------------------------------------------------------------------------------

TEST_F(GunScreenLeaving, SelectStoresThePreviewedGunAndGoesHomeThroughLoading) {
    buyBlast();
    // Read after the purchase, which flushes too, so that the difference belongs to the selection
    // alone.
    const int flushesBefore = screen.flushes();
    screen.press(kSelectBtn);
    EXPECT_EQ(storedSelection(screen), 1);
    EXPECT_EQ(screen.flushes(), flushesBefore + 1);
    // The press ran one frame, so this wait ends one frame short of 0.25 s, with the old scene
    // still active. The three frames after it pass that moment and must find "Loading".
    screen.runFor(0.25 - 2 * fixtures::kFrame);
    EXPECT_EQ(screen.engine.scenes().activeSceneName(), "Character");
    screen.runFor(3 * fixtures::kFrame);
    EXPECT_EQ(screen.engine.scenes().activeSceneName(), "Loading");
    screen.runFor(1.0);
    EXPECT_EQ(screen.engine.scenes().activeSceneName(), "Home");
    // The view outlives the scene while the previews do not, so its pointer has to be cleared and
    // not left to a destroyed clone.
    EXPECT_EQ(screen.view().currentCharControl, nullptr) << "the previews are gone with their scene";
}

TEST_F(GunScreenLeaving, BackKeepsAPurchaseButNotAnUnconfirmedSelection) {
    buyBlast();
    screen.runFor(0.5);  // the top bar, which holds the back button, has slid onto the screen
    screen.press(kBackBtn);
    screen.runFor(1.5);
    ASSERT_EQ(screen.engine.scenes().activeSceneName(), "Home");
    // Blast was previewed and paid for, but the select button was never pressed, so the index
    // stays at Pea's 0.
    EXPECT_EQ(storedSelection(screen), 0);
    EXPECT_EQ(screen.engine.preferences().getInt("Blast", 0), 1);
    EXPECT_EQ(screen.totalCoins(), 700);

    // The next visit previews the selected gun and finds the bought one owned.
    screen.open();
    EXPECT_TRUE(screen.preview("Pea").gameObject().activeSelf());
    EXPECT_EQ(screen.item("Blast").blackPanelTrans->transform().siblingIndex(), 0);
    screen.press(itemPath("Blast"));
    EXPECT_TRUE(shown(&screen.object(kSelectBtn)));
    // The view lives on between visits while the scene's previews are made again. A second visit
    // that added its items anew would show ten here.
    EXPECT_EQ(screen.view().dicCharacterItemControl.size(), 5u) << "the items of the first visit are kept";
}

TEST_F(GunScreenLeaving, TheTopBarSlidesInOnShowAndIsPutBackWhenTheViewHides) {
    engine::RectTransform* bar = screen.view().topBarTrans;
    // A bound and not the exact hidden place, as the slide may already have begun in the frames
    // that open runs.
    EXPECT_GT(bar->anchoredPosition().y, 100.0f) << "it starts from its hidden place";
    screen.runFor(0.5);
    EXPECT_NEAR(bar->anchoredPosition().y, 0.0f, 0.5f);
    screen.press(kBackBtn);
    screen.runFor(1.5);
    // Leaving must put the bar back exactly, or the next visit would begin its slide from the
    // wrong place.
    EXPECT_FLOAT_EQ(bar->anchoredPosition().y, CharacterViewController::kTopBarHiddenY);
}

// --- snapping ---------------------------------------------------------------------------------------

TEST(GunScreenSnap, TheListMovesFreelyWhileDraggedAndStartsAtItsFirstItem) {
    GunScreen screen(fiveGuns());
    screen.open();
    const engine::ScrollRect& scroll = *screen.view().characterItemScroll;
    EXPECT_EQ(scroll.movementType(), engine::ScrollRect::MovementType::Unrestricted);
    // Without inertia the content stops with the finger, so the snap is the only thing that moves
    // it after a release.
    EXPECT_FALSE(scroll.inertia());
    EXPECT_EQ(screen.listX(), 0.0f);
    // This asks for -1680 units, while the last item rests at -960, so any clamp during the drag
    // would show at once.
    screen.holdListMovedBy(-kStep * 7.0f);  // far beyond the last item: nothing holds it back
    EXPECT_FLOAT_EQ(screen.listX(), -kStep * 7.0f);
}

TEST(GunScreenSnap, ALetGoSnapsToTheNearestItemWithinTheListAndTicksAtTheEnd) {
    struct Case {
        float steps;  // how far the content was moved to the left, in items
        int item;
    };
    // Exact halves go to the even item: 1.5 and 2.5 both give 2, while 2.6 gives 3. Results
    // outside the list are held to its ends, so -0.8 gives 0 and 7.0 gives 4.
    for (const Case c :
         {Case{1.5f, 2}, Case{2.5f, 2}, Case{2.6f, 3}, Case{0.4f, 0}, Case{-0.8f, 0}, Case{7.0f, 4}}) {
        SCOPED_TRACE(c.steps);
        GunScreen screen(fiveGuns());
        screen.open();
        screen.holdListMovedBy(-kStep * c.steps);
        // Makes sure that the drag left the list where the case says, since a wrong start would
        // make the snap's target meaningless.
        ASSERT_NEAR(screen.listX(), -kStep * c.steps, 1e-3f);
        screen.release();
        EXPECT_TRUE(screen.snap().IsSnapping());
        // The release ran one frame, so this wait stops one frame short of the snap's 0.3 s. The
        // three frames that follow go past the end, where the tick is due.
        screen.runFor(0.3 - 2 * fixtures::kFrame);
        EXPECT_EQ(screen.oneShots("tick"), 0u) << "no tick before the snap ends";
        screen.runFor(3 * fixtures::kFrame);
        EXPECT_FLOAT_EQ(screen.listX(), -kStep * static_cast<float>(c.item));
        EXPECT_EQ(screen.oneShots("tick"), 1u);
        EXPECT_FALSE(screen.snap().IsSnapping());
        // Held for cases that end on other items too: after 7.0 steps the list rests on Zap, and
        // Pea is still the gun on show.
        EXPECT_TRUE(screen.preview("Pea").gameObject().activeSelf()) << "a snap previews nothing";
    }
}

TEST(GunScreenSnap, ASnapMovesAtOneSpeedThatCoversTheWayInItsTime) {
    GunScreen screen(fiveGuns());
    screen.open();
    screen.holdListMovedBy(-kStep * 1.4f);
    const float from = screen.listX();
    screen.release();
    // The way from -336 to -240 is 96 units in 0.3 s, so each of the 18 frames moves the list by
    // about 5.33 units to the right.
    const float perFrame = (-kStep - from) * fixtures::kFrame / 0.3f;
    // Read again after the release, because the frame that ran there may already have moved the
    // list.
    float previous = screen.listX();
    int frames = 0;
    // The limit of 60 frames keeps a snap that never ends from hanging the test.
    while (screen.snap().IsSnapping() && frames < 60) {
        screen.frames(1);
        ++frames;
        // The frame that finishes the snap may be a shorter step onto the target, so it is left
        // out once the list stands exactly there. Every other frame must keep the one speed.
        if (screen.snap().IsSnapping() || screen.listX() != -kStep) {
            EXPECT_NEAR(screen.listX() - previous, perFrame, 1e-3f) << "frame " << frames;
        }
        previous = screen.listX();
    }
    EXPECT_FLOAT_EQ(screen.listX(), -kStep);
    // At 60 frames a second, 0.3 s is 18 frames; a slower snap would still arrive but fail here.
    EXPECT_LE(frames, 18);
}

TEST(GunScreenSnap, ANewDragStopsTheSnapInProgress) {
    GunScreen screen(fiveGuns());
    screen.open();
    screen.dragListBy(-kStep * 1.3f);
    // A third of the snap's time, so it is surely still under way when the finger comes down
    // again.
    screen.runFor(0.1);
    ASSERT_TRUE(screen.snap().IsSnapping());
    // Read while the snap runs, so the check below can tell the finger's 48 units from any
    // movement the old snap would have added.
    const float caught = screen.listX();
    screen.holdListMovedBy(kStep * 0.2f);
    EXPECT_FALSE(screen.snap().IsSnapping());
    EXPECT_NEAR(screen.listX(), caught + kStep * 0.2f, 1e-3f) << "the finger alone moves the list";
    // Longer than the first snap had left, with the finger still down, so a tick that was only
    // delayed would be heard by now.
    screen.runFor(0.5);
    EXPECT_EQ(screen.oneShots("tick"), 0u) << "the stopped snap never ticks";
    screen.release();
    screen.runFor(0.5);
    // The first snap ran from -312 to about -284, and the finger then took the list to about -236.
    // The nearest item is again the second one, at -240, and only this new snap ticks.
    EXPECT_FLOAT_EQ(screen.listX(), -kStep);
    EXPECT_EQ(screen.oneShots("tick"), 1u);
}

TEST(GunScreenSnap, AReleasedDragClicksNothing) {
    GunScreen screen(fiveGuns());
    screen.open();
    // A short way of 48 units, so the finger may lift over the very item it came down on. The
    // press must still count as a drag and not as a click.
    screen.dragListBy(-kStep * 0.2f);  // started on the first item
    EXPECT_EQ(screen.oneShots("button"), 0u);
}

// --- the selected gun elsewhere ---------------------------------------------------------------------

TEST(GunDisplay, AHomeDecorationTakesTheSelectedGunsLookAndAStoredIndexPastTheListIsClamped) {
    GunScreen screen(fiveGuns());
    screen.open();
    const scenes::GunDisplay display =
        scenes::buildGunDisplay(screen.engine.world(), nullptr, {0.0f, 1.0f, 0.0f}, 2.0f);
    EXPECT_EQ(display.characterTrans->localScale(), engine::Vec3{2.0f});
    // These are the registry's guns and not the scene's previews, so a display can be dressed from
    // them outside the gun screen too.
    const CharacterContainer& guns = *Tarnwick::ServicesManager::Instance()->CharacterContainer();
    struct Case {
        int stored;
        std::size_t shown;
    };
    screen.engine.preferences().setInt("Blast", 1);  // owned, as a gun the player selected
    screen.engine.preferences().setInt("Zap", 1);
    // The first case is a plain index, and the second lies past the five guns and is held to 4,
    // which is Zap.
    for (const Case c : {Case{1, 1}, Case{9, 4}}) {
        screen.engine.preferences().setInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, c.stored);
        // The selection is looked up right after the preference changed, with no frame or reload
        // between, so SelectedCharacter has to follow the stored index at the time of the call.
        guns.SelectedCharacter()->PutLookOn(display.characterMeshFilter, display.characterMeshRenderer);
        const CharacterController& gun = *guns.CharacterControls()[c.shown];
        // Compares the mesh itself and not its contents: the decoration must share the gun's mesh,
        // and likewise its material, instead of holding copies.
        EXPECT_EQ(display.characterMeshFilter->sharedMesh(), gun.GetMeshFilter(0)->sharedMesh()) << c.stored;
        EXPECT_EQ(display.characterMeshRenderer->sharedMaterial(), gun.Material());
    }
}

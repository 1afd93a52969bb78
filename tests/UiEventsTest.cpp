// The 2D user interface: hit testing, clicks and canvas groups, driven through the pointer input.
#include "platform/core/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/UiStage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

using namespace engine;
using namespace uitest;

TEST(UiEvents, WhatLiesOverAButtonDecidesWhetherItIsReached) {
    // Each case gives the cover its components through dress; buttonClicks tells whether a tap on
    // the cover must reach the button beneath.
    struct Case {
        const char* name;
        std::function<void(GameObject& cover)> dress;
        bool buttonClicks;
    };
    const Case cases[] = {
        {"an image blocks", [](GameObject& cover) { cover.addComponent<Image>(); }, false},
        {"an image that is no raycast target lets through",
         [](GameObject& cover) { cover.addComponent<Image>()->setRaycastTarget(false); }, true},
        {"a label lets through", [](GameObject& cover) { cover.addComponent<Text>(); }, true},
        {"a label that asks for presses blocks",
         [](GameObject& cover) { cover.addComponent<Text>()->setRaycastTarget(true); }, false},
        {"an inactive image lets through",
         [](GameObject& cover) {
             cover.addComponent<Image>();
             cover.setActive(false);
         },
         true},
        {"a disabled image lets through",
         [](GameObject& cover) { cover.addComponent<Image>()->setEnabled(false); }, true},
        {"an image in a group that does not block lets through",
         [](GameObject& cover) {
             cover.addComponent<CanvasGroup>()->setBlocksRaycasts(false);
             cover.addComponent<Image>();
         },
         true},
        {"an invisible image in a group at alpha 0 still blocks",
         [](GameObject& cover) {
             // Alpha only changes how the group looks. Letting presses through is up to
             // blocksRaycasts, which stays on here.
             cover.addComponent<CanvasGroup>()->setAlpha(0.0f);
             cover.addComponent<Image>();
         },
         false},
        {"an image moved beneath the button lets through",
         [](GameObject& cover) {
             cover.addComponent<Image>();
             // The cover is created after the button and so lies above it; as first sibling it
             // goes beneath.
             cover.transform().setAsFirstSibling();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        stage.button(*stage.canvas, "Play", {0, 0}, {200, 100});
        // The cover is 100 wide over the middle of a button 200 wide, so it reaches 50 to each
        // side. A tap at 80 misses it but is still on the button.
        c.dress(stage.element(*stage.canvas, "Cover", {0, 0}, {100, 100})->gameObject());

        stage.tap(kCentre);
        EXPECT_EQ(stage.clicks["Play"], c.buttonClicks ? 1 : 0);
        stage.tap(kCentre + Vec2{80, 0});  // on the button, beside the cover
        // The count runs on from the first tap: this one always clicks, giving 2 if the first got
        // through and 1 if not.
        EXPECT_EQ(stage.clicks["Play"], c.buttonClicks ? 2 : 1);
    }
}

TEST(UiEvents, PressOnAButtonsChildClicksTheButton) {
    Stage stage;
    Button* play = stage.button(*stage.canvas, "Play", {0, 0}, {200, 100});
    // The icon takes the hit as the topmost element, and the click then goes to the button above
    // it in the hierarchy. Hence hitTest names the icon while buttonAt gives the button.
    stage.image(play->gameObject(), "Icon", {0, 0}, {50, 50});
    stage.tap(kCentre);
    EXPECT_EQ(stage.clicks["Play"], 1);
    EXPECT_EQ(stage.engine.ui().buttonAt(kCentre), play);
    EXPECT_EQ(stage.engine.ui().hitTest(kCentre)->name(), "Icon");
}

TEST(UiEvents, HigherCanvasCoversLowerOneWhateverTheirOrderInTheScene) {
    Stage stage;
    GameObject* popup = stage.engine.world().createObject("Popup");
    // The popup is created after the stage's canvas, yet the lower sorting order puts it beneath.
    // Raising the order later is enough to bring it on top.
    popup->addComponent<Canvas>()->setSortingOrder(-1);
    stage.button(*popup, "Behind", {0, 0}, {100, 100});
    stage.button(*stage.canvas, "Front", {0, 0}, {100, 100});
    stage.tap(kCentre);
    EXPECT_EQ(stage.clicks["Front"], 1);
    EXPECT_EQ(stage.clicks["Behind"], 0);

    popup->getComponent<Canvas>()->setSortingOrder(1);
    stage.tap(kCentre);
    EXPECT_EQ(stage.clicks["Behind"], 1);
}

TEST(UiEvents, ControlsThatCannotBeUsedAbsorbPressesWithoutClicking) {
    Stage stage;
    // Larger than everything placed over it, so any press that slips through shows up as a click
    // here.
    stage.button(*stage.canvas, "Beneath", {0, 0}, {300, 300});
    RectTransform* panel = stage.element(*stage.canvas, "Panel", {0, 0}, {200, 200});
    auto* group = panel->gameObject().addComponent<CanvasGroup>();
    Button* unlock = stage.button(panel->gameObject(), "Unlock", {0, 0}, {100, 100});

    unlock->setInteractable(false);
    stage.tap(kCentre);
    EXPECT_EQ(stage.clicks["Unlock"], 0);
    EXPECT_EQ(stage.clicks["Beneath"], 0) << "the disabled button absorbs the press";

    unlock->setInteractable(true);
    // The button's own flag is on again, so only the group above it can make it unusable now.
    group->setInteractable(false);
    EXPECT_FALSE(unlock->isInteractable());
    stage.tap(kCentre);
    EXPECT_EQ(stage.clicks["Unlock"], 0);

    group->setEnabled(false);  // a group that is switched off has no say
    stage.tap(kCentre);
    EXPECT_EQ(stage.clicks["Unlock"], 1);

    // The panel itself takes no presses, so once its button is hidden nothing lies between the
    // pointer and the button beneath.
    unlock->gameObject().setActive(false);
    stage.tap(kCentre);
    EXPECT_EQ(stage.clicks["Beneath"], 1) << "a hidden button lets the press through";
}

TEST(UiEvents, AClickNeedsPressAndReleaseOnTheSameButton) {
    Stage stage;
    stage.button(*stage.canvas, "Left", {-100, 0}, {100, 100});
    stage.button(*stage.canvas, "Right", {100, 0}, {100, 100});
    // The buttons reach from 50 to 150 on either side of the centre, so the centre itself belongs
    // to neither.
    const Vec2 left = kCentre + Vec2{-100, 0};
    const Vec2 right = kCentre + Vec2{100, 0};

    stage.press(left);
    EXPECT_EQ(stage.clicks["Left"], 0) << "nothing happens on the press alone";
    stage.release(right);
    // The opposite order of the first attempt: a press on nothing must not turn into a click when
    // released over a button.
    stage.press(kCentre);  // between the buttons
    stage.release(right);
    EXPECT_EQ(stage.clicks["Left"] + stage.clicks["Right"], 0);

    stage.press(right);
    // A small move that stays on the button must not cancel the click.
    stage.move(right + Vec2{5, 0});
    stage.release(right + Vec2{5, 0});
    EXPECT_EQ(stage.clicks["Right"], 1) << "press and release in different frames";
}

TEST(UiEvents, ButtonDestroyedDuringAPressIsForgotten) {
    Stage stage;
    Button* play = stage.button(*stage.canvas, "Play", {0, 0}, {100, 100});
    stage.press(kCentre);
    EXPECT_EQ(stage.engine.ui().pressedControl(), play);
    // The object is freed only in a later frame, but the press has to be forgotten at once, or the
    // event system would hold a pointer to a dead button.
    stage.engine.world().destroy(&play->gameObject());
    EXPECT_EQ(stage.engine.ui().pressedControl(), nullptr);
    stage.engine.runFrame(kFrame);  // frees it
    // A new button in the same place, which might even get the old one's memory, must not take
    // over the press that began before it existed.
    stage.button(*stage.canvas, "Again", {0, 0}, {100, 100});
    stage.release(kCentre);
    EXPECT_EQ(stage.clicks["Play"] + stage.clicks["Again"], 0);
}

TEST(UiEvents, PointerOverUiFollowsTheLatestPosition) {
    Stage stage;
    EXPECT_FALSE(stage.engine.ui().isPointerOverUi());
    stage.image(*stage.canvas, "Bar", {0, 600}, {720, 80});
    stage.tap(kCentre);
    EXPECT_FALSE(stage.engine.ui().isPointerOverUi());
    EXPECT_EQ(stage.engine.ui().buttonAt(kCentre), nullptr);
    // The bar is an image without a button, and that is enough to count as user interface.
    stage.tap({360, 1240});
    EXPECT_TRUE(stage.engine.ui().isPointerOverUi());
}

namespace {

// Centres of the button and of the list in the test below, far enough apart that an event for one
// cannot hit the other.
constexpr Vec2 kButton = kCentre + Vec2{0, 300};
constexpr Vec2 kList = kCentre + Vec2{0, -300};

// Records the frame and the frame time of each step of its task.
class StepRecorder : public Component {
  public:
    // The comparison lets whole histories be checked at once, so a missing step fails as surely as
    // an extra one. Times compare exactly, since a step should record the very value given to
    // runFrame.
    struct Step {
        std::uint64_t frame;
        float seconds;
        friend bool operator==(const Step&, const Step&) = default;
    };
    std::vector<Step> steps;

    // Never ends by itself. Each time it runs it records one step and then waits, so the number of
    // steps equals the number of times the task was run.
    Task CRRecord() {
        for (;;) {
            steps.push_back({engine().clock().frameCount(), engine().clock().deltaTime()});
            co_await nextFrame();
        }
    }
};

}  // namespace

// What a press or the end of a drag starts runs on the time of the frame that handles it: the first step
// in that frame with that frame's time, the next in the frame after, as for a task that update() starts.
TEST(UiEvents, ATaskStartedByAClickOrADragsEndStepsFirstWithTheTimeOfItsFrame) {
    struct Case {
        const char* name;
        std::function<void(Stage&)> lead;     // the frames before the one that starts the task
        std::function<void(Input&)> trigger;  // the events of that frame
    };
    const Case cases[] = {
        {"a click", [](Stage&) {}, [](Input& input) { input.queueTap(kButton); }},
        {"the end of a drag",
         [](Stage& stage) {
             stage.press(kList);
             // Moves while the pointer is held, so that the release in the trigger ends a drag and
             // not a plain press.
             stage.move(kList + Vec2{-100, 0});
         },
         [](Input& input) {
             input.queuePointerUp(kList + Vec2{-100, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        auto* recorder = stage.canvas->addComponent<StepRecorder>();
        Button* button = stage.button(*stage.canvas, "Go", {0, 300}, {200, 100});
        // Both ways of starting the task use the same recorder, so one set of expectations serves
        // both cases.
        button->onClick.push_back([recorder] { recorder->startTask(recorder->CRRecord()); });
        RectTransform* view = stage.element(*stage.canvas, "List", {0, -300}, {400, 200});
        // Gives the list something that a press can hit.
        view->gameObject().addComponent<Image>();
        auto* scroll = view->gameObject().addComponent<ScrollRect>();
        // The content is 1000 wide in a view of 400, which leaves room for the sideways drag.
        scroll->content = stage.element(view->gameObject(), "Content", {0, 0}, {1000, 200});
        scroll->onEndDrag.push_back([recorder] { recorder->startTask(recorder->CRRecord()); });
        stage.engine.runFrame(kFrame);
        c.lead(stage);
        // The press and the move must not have started the task; otherwise the steps below would
        // come from the wrong frame.
        ASSERT_TRUE(recorder->steps.empty());

        c.trigger(stage.engine.input());
        // This frame and the next get different times, so a step that ran with the time of the
        // wrong frame would be noticed.
        stage.engine.runFrame(0.05f);
        const std::uint64_t frame = stage.engine.clock().frameCount();
        EXPECT_EQ(recorder->steps, (std::vector<StepRecorder::Step>{{frame, 0.05f}}));
        stage.engine.runFrame(0.02f);
        // The second step must come in the very next frame, without a gap and without a second
        // step in the first one.
        EXPECT_EQ(recorder->steps, (std::vector<StepRecorder::Step>{{frame, 0.05f}, {frame + 1, 0.02f}}));
    }
}

TEST(UiGroups, AlphaMultipliesAndInteractableCombinesThroughRunningGroups) {
    Stage stage;
    RectTransform* outer = stage.element(*stage.canvas, "Outer", {0, 0}, {100, 100});
    RectTransform* inner = stage.element(outer->gameObject(), "Inner", {0, 0}, {100, 100});
    RectTransform* leaf = stage.element(inner->gameObject(), "Leaf", {0, 0}, {100, 100});
    auto* outerGroup = outer->gameObject().addComponent<CanvasGroup>();
    auto* innerGroup = inner->gameObject().addComponent<CanvasGroup>();
    outerGroup->setAlpha(0.5f);
    innerGroup->setAlpha(0.4f);
    // Alphas multiply up the hierarchy: 0.5 * 0.4 = 0.2. With the inner group switched off only
    // the outer 0.5 remains.
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(leaf->gameObject()), 0.2f);
    innerGroup->setEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(leaf->gameObject()), 0.5f);
    // Values above 1 are cut to 1 when set.
    outerGroup->setAlpha(3.0f);
    EXPECT_FLOAT_EQ(outerGroup->alpha(), 1.0f);
    EXPECT_TRUE(CanvasGroup::effectiveInteractable(leaf->gameObject()));
    // A single running group that says no is enough, even two levels above the leaf.
    outerGroup->setInteractable(false);
    EXPECT_FALSE(CanvasGroup::effectiveInteractable(leaf->gameObject()));
}

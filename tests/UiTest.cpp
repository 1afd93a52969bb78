// The 2D user interface: rectangle layout on the screen, canvas scaling, hit testing and clicks, scroll
// view drags, grid layout and text entry, driven through the headless engine's pointer input.
#include "platform/factory/StandardEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec2 kCentre{360.0f, 640.0f};  // of the default 720 × 1280 screen

// Compares within a thousandth of a pixel, since scaled and divided coordinates carry rounding
// errors that an exact comparison would trip over.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// An engine with one canvas and helpers to put elements on it and to press the screen.
struct Stage {
    // The screen size is set before the canvas exists, so a test that passes its own display has
    // it in force from the first layout on.
    explicit Stage(Display display = {}) {
        engine.display() = display;
        canvas = engine.world().createObject("Canvas");
        canvas->addComponent<Canvas>();
    }

    // Position and size are in canvas units, which equal pixels only while the canvas scale is 1.
    // The new object goes under the parent after its existing children and therefore lies over
    // them; the hit tests rely on this order.
    RectTransform* element(GameObject& parent, std::string name, Vec2 position, Vec2 size) {
        GameObject* object = engine.world().createObject(std::move(name), &parent.transform());
        auto* rect = object->addComponent<RectTransform>();
        rect->setAnchoredPosition(position);
        rect->setSizeDelta(size);
        return rect;
    }
    Image* image(GameObject& parent, std::string name, Vec2 position, Vec2 size) {
        return element(parent, std::move(name), position, size)->gameObject().addComponent<Image>();
    }
    Button* button(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
        GameObject& object = image(parent, name, position, size)->gameObject();
        auto* added = object.addComponent<Button>();
        // Captures the stage by address and the name by value: the name argument may be gone by
        // the time of a click, and the stage must not be moved or copied while the button lives.
        added->onClick.push_back([this, name] { ++clicks[name]; });
        return added;
    }

    // Queues first and runs the frame second. Swapped, the input would wait for the next frame and
    // each check would see the state before it.
    void run(std::function<void(Input&)> feed) {
        feed(engine.input());
        engine.runFrame(kFrame);
    }
    // Press and release arrive within one frame here, whereas press, move and release below spend
    // a frame each, which matters to tests about drags and speed.
    void tap(Vec2 point) {
        run([point](Input& input) { input.queueTap(point); });
    }
    void press(Vec2 point) {
        run([point](Input& input) { input.queuePointerDown(point); });
    }
    void move(Vec2 point) {
        run([point](Input& input) { input.queuePointerMove(point); });
    }
    void release(Vec2 point) {
        run([point](Input& input) { input.queuePointerUp(point); });
    }

    StandardEngine engine;
    GameObject* canvas = nullptr;
    // Looking up a name that was never clicked yields 0, because the map's index operator inserts
    // a zero count.
    std::map<std::string, int> clicks;
};

}  // namespace

// --- layout ------------------------------------------------------------------------------------------

TEST(UiLayout, ScreenRectFollowsAnchorsPivotSizeAndScale) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Vec3 scale;
        Rect expected;
    };
    // The anchors give a span of the 720 × 1280 canvas and the size is added to it, so a negative
    // size means a margin: 1280 - 40 = 1240. The half-scale case puts its centre on (460, 640) and
    // keeps it there, so 50 pixels of width start at 435. The case with scale 0 collapses onto its
    // pivot and must still give a finite place.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         Vec3{1},
         {310, 590, 100, 100}},
        {"top right corner, pivot in the corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -20},
         {50, 30},
         Vec3{1},
         {660, 1230, 50, 30}},
        {"stretched with a margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         Vec3{1},
         {20, 20, 680, 1240}},
        {"stretched across the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 10},
         {0, 80},
         Vec3{1},
         {0, 10, 720, 80}},
        {"scaled around a corner pivot",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {100, 100},
         Vec3{2},
         {360, 640, 200, 200}},
        {"scaled around its centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 0},
         {100, 100},
         Vec3{0.5f},
         {435, 615, 50, 50}},
        {"scaled to nothing",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 100},
         Vec3{0},
         {360, 640, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh stage for each case keeps earlier elements and settings out of the result.
        Stage stage;
        RectTransform* rect = stage.element(*stage.canvas, "Element", c.position, c.size);
        rect->setAnchors(c.anchorMin, c.anchorMax);
        rect->setPivot(c.pivot);
        rect->setLocalScale(c.scale);
        expectRect(rect->screenRect(), c.expected);
    }
}

// The badge is anchored to the panel's corner after scaling: the panel covers 410 to 510 across,
// so the badge's centre is at (510, 590) and its 40 units, halved by the inherited scale, reach
// from 500 to 520.
TEST(UiLayout, ChildIsPlacedInItsParentsScaledRectangle) {
    Stage stage;
    RectTransform* parent = stage.element(*stage.canvas, "Panel", {100, 0}, {200, 200});
    parent->setLocalScale(Vec3{0.5f});
    RectTransform* child = stage.element(parent->gameObject(), "Badge", {0, 0}, {40, 40});
    child->setAnchors({1, 0}, {1, 0});  // the panel's lower-right corner

    expectRect(parent->screenRect(), {410, 590, 100, 100});
    expectRect(child->screenRect(), {500, 580, 20, 20});
    EXPECT_TRUE(child->containsScreenPoint({510, 590}));
    // One pixel past the badge's right edge at 520; a hit test that ignored the parent's scale
    // would reach to 530.
    EXPECT_FALSE(child->containsScreenPoint({521, 590}));
    // The element's own rectangle stays in unscaled units around its pivot, which a centred pivot
    // puts at -20 to 20.
    expectRect(child->rect(), {-20, -20, 40, 40});
}

// Writes through one accessor and reads through the other, in both directions, so a cached copy on
// either side would show up. The middle check proves that the rectangle follows a write through
// the transform as well: the centre sits 50 to the left of the corner (0, 1280).
TEST(UiLayout, AnchoredPositionIsTheTransformsLocalPosition) {
    Stage stage;
    RectTransform* rect = stage.element(*stage.canvas, "Content", {0, 0}, {100, 100});
    rect->setAnchors({0, 1}, {0, 1});
    rect->transform().setLocalPosition({-50, 0, 0});
    EXPECT_EQ(rect->anchoredPosition(), (Vec2{-50, 0}));
    expectRect(rect->screenRect(), {-100, 1230, 100, 100});
    rect->setAnchoredPosition({25, -5});
    EXPECT_EQ(rect->transform().localPosition(), (Vec3{25, -5, 0}));
}

// For the 720 × 1560 screen the scale is the square root of 1 × 1.21875, about 1.104, so the
// 200-unit logo is about 220.8 pixels wide and the button's centre is about 66.2 pixels in from
// the top right corner.
TEST(UiLayout, CanvasScalesToOtherScreensKeepingRelativePlaces) {
    struct Case {
        Display display;
        float scale;
    };
    // Same shape: the scale of the width; taller: between the width's and the height's ratios.
    const Case cases[] = {
        {{720, 1280}, 1.0f}, {{1080, 1920}, 1.5f}, {{720, 1560}, std::sqrt(1560.0f / 1280.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display.height);
        Stage stage(c.display);
        const Vec2 screen{c.display.width, c.display.height};
        EXPECT_NEAR(stage.canvas->getComponent<Canvas>()->scaleFactor(), c.scale, 1e-4f);

        RectTransform* centred = stage.element(*stage.canvas, "Logo", {0, 100}, {200, 100});
        const Rect logo = centred->screenRect();
        EXPECT_NEAR(logo.center().x / screen.x, 0.5f, 1e-4f);
        EXPECT_NEAR(logo.center().y, screen.y * 0.5f + 100 * c.scale, 1e-3f);
        EXPECT_NEAR(logo.width, 200 * c.scale, 1e-3f);

        Button* corner = stage.button(*stage.canvas, "Settings", {-60, -60}, {80, 80});
        // Moves the reference point from the canvas's centre to its corner; read before this, the
        // rectangle would be 60 units from the centre instead.
        corner->gameObject().getComponent<RectTransform>()->setAnchors({1, 1}, {1, 1});
        const Rect settings = corner->gameObject().getComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(screen.x - settings.center().x, 60 * c.scale, 1e-3f) << "stays as far from its corner";
        EXPECT_NEAR(screen.y - settings.center().y, 60 * c.scale, 1e-3f);

        // Tapping the computed centre checks that hit testing and layout agree at this scale.
        stage.tap(settings.center());
        EXPECT_EQ(stage.clicks["Settings"], 1);
    }
}

// --- hit testing and clicks --------------------------------------------------------------------------

TEST(UiEvents, WhatLiesOverAButtonDecidesWhetherItIsReached) {
    // Each case dresses the cover with the components under test and says whether a press in the
    // middle should get through it to the button.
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
             // Transparency affects what is drawn, not what is hit, so an invisible cover still
             // takes the press; letting presses through is a separate setting of the group.
             cover.addComponent<CanvasGroup>()->setAlpha(0.0f);
             cover.addComponent<Image>();
         },
         false},
        {"an image moved beneath the button lets through",
         [](GameObject& cover) {
             cover.addComponent<Image>();
             // Among siblings the later one lies on top. Moving the cover to the front of the list
             // puts it under the button, though it was created after it.
             cover.transform().setAsFirstSibling();
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        stage.button(*stage.canvas, "Play", {0, 0}, {200, 100});
        // The cover is created after the button, so it starts out on top. It spans x 310 to 410,
        // and the button 260 to 460.
        c.dress(stage.element(*stage.canvas, "Cover", {0, 0}, {100, 100})->gameObject());

        stage.tap(kCentre);
        EXPECT_EQ(stage.clicks["Play"], c.buttonClicks ? 1 : 0);
        // The point at x = 440 misses the cover, so this tap should always click. It shows that
        // the button works and that a blocking cover blocks only its own area; hence 2 clicks in
        // total or 1.
        stage.tap(kCentre + Vec2{80, 0});  // on the button, beside the cover
        EXPECT_EQ(stage.clicks["Play"], c.buttonClicks ? 2 : 1);
    }
}

// The topmost object hit is the icon, and the click belongs to the button found above it in the
// hierarchy. The two queries therefore differ for the same point: one names the icon, the other
// returns the button.
TEST(UiEvents, PressOnAButtonsChildClicksTheButton) {
    Stage stage;
    Button* play = stage.button(*stage.canvas, "Play", {0, 0}, {200, 100});
    stage.image(play->gameObject(), "Icon", {0, 0}, {50, 50});
    stage.tap(kCentre);
    EXPECT_EQ(stage.clicks["Play"], 1);
    EXPECT_EQ(stage.engine.ui().buttonAt(kCentre), play);
    EXPECT_EQ(stage.engine.ui().hitTest(kCentre)->name(), "Icon");
}

TEST(UiEvents, HigherCanvasCoversLowerOneWhateverTheirOrderInTheScene) {
    Stage stage;
    GameObject* popup = stage.engine.world().createObject("Popup");
    // The popup is created after the stage's canvas, so creation order alone would not put it
    // underneath; the lower sorting order has to.
    popup->addComponent<Canvas>()->setSortingOrder(-1);
    stage.button(*popup, "Behind", {0, 0}, {100, 100});
    stage.button(*stage.canvas, "Front", {0, 0}, {100, 100});
    stage.tap(kCentre);
    EXPECT_EQ(stage.clicks["Front"], 1);
    EXPECT_EQ(stage.clicks["Behind"], 0);

    // Raising the order on the live canvas must take effect by the next tap, which now reaches the
    // button that was covered.
    popup->getComponent<Canvas>()->setSortingOrder(1);
    stage.tap(kCentre);
    EXPECT_EQ(stage.clicks["Behind"], 1);
}

// Walks one button through its ways of being unusable. While it is shown, it takes the press even
// when disabled, so nothing underneath is clicked by accident; only hiding it opens the way. The
// counts accumulate over the test, so the order of the steps matters.
TEST(UiEvents, ControlsThatCannotBeUsedAbsorbPressesWithoutClicking) {
    Stage stage;
    stage.button(*stage.canvas, "Beneath", {0, 0}, {300, 300});
    RectTransform* panel = stage.element(*stage.canvas, "Panel", {0, 0}, {200, 200});
    auto* group = panel->gameObject().addComponent<CanvasGroup>();
    Button* unlock = stage.button(panel->gameObject(), "Unlock", {0, 0}, {100, 100});

    unlock->setInteractable(false);
    stage.tap(kCentre);
    EXPECT_EQ(stage.clicks["Unlock"], 0);
    EXPECT_EQ(stage.clicks["Beneath"], 0) << "the disabled button absorbs the press";

    // The button's own flag is restored first, so that the group alone is responsible for the next
    // refusal.
    unlock->setInteractable(true);
    group->setInteractable(false);
    // The query combines the button's own flag with the groups above it, not just the value last
    // set on the button.
    EXPECT_FALSE(unlock->isInteractable());
    stage.tap(kCentre);
    EXPECT_EQ(stage.clicks["Unlock"], 0);

    group->setEnabled(false);  // a group that is switched off has no say
    stage.tap(kCentre);
    EXPECT_EQ(stage.clicks["Unlock"], 1);

    unlock->gameObject().setActive(false);
    // The panel still covers this point, but it has no image or text to catch a press, so the tap
    // goes on to the large button.
    stage.tap(kCentre);
    EXPECT_EQ(stage.clicks["Beneath"], 1) << "a hidden button lets the press through";
}

// The buttons cover x 210 to 310 and 410 to 510, which leaves the screen's centre at 360 free.
// Both wrong pairs are tried: a press on one button released on the other, and a press on nothing
// released on a button.
TEST(UiEvents, AClickNeedsPressAndReleaseOnTheSameButton) {
    Stage stage;
    stage.button(*stage.canvas, "Left", {-100, 0}, {100, 100});
    stage.button(*stage.canvas, "Right", {100, 0}, {100, 100});
    const Vec2 left = kCentre + Vec2{-100, 0};
    const Vec2 right = kCentre + Vec2{100, 0};

    stage.press(left);
    EXPECT_EQ(stage.clicks["Left"], 0) << "nothing happens on the press alone";
    stage.release(right);
    stage.press(kCentre);  // between the buttons
    stage.release(right);
    EXPECT_EQ(stage.clicks["Left"] + stage.clicks["Right"], 0);

    stage.press(right);
    // Five pixels keep the pointer on the button, so this small movement must not cost the click.
    stage.move(right + Vec2{5, 0});
    stage.release(right + Vec2{5, 0});
    EXPECT_EQ(stage.clicks["Right"], 1) << "press and release in different frames";
}

// Destroying an object leaves it in memory until the next frame, but the event system must drop
// its pointer at once, as the check right after the call requires. The later release must neither
// touch the freed button nor click whatever has taken its place.
TEST(UiEvents, ButtonDestroyedDuringAPressIsForgotten) {
    Stage stage;
    Button* play = stage.button(*stage.canvas, "Play", {0, 0}, {100, 100});
    stage.press(kCentre);
    EXPECT_EQ(stage.engine.ui().pressedControl(), play);
    stage.engine.world().destroy(&play->gameObject());
    EXPECT_EQ(stage.engine.ui().pressedControl(), nullptr);
    stage.engine.runFrame(kFrame);  // frees it
    // The replacement lies under the pointer and may even be given the old button's address, so a
    // remembered pointer could mistake it for the pressed one.
    stage.button(*stage.canvas, "Again", {0, 0}, {100, 100});
    stage.release(kCentre);
    EXPECT_EQ(stage.clicks["Play"] + stage.clicks["Again"], 0);
}

// The answer comes from the last pointer position, and before any input there is none, so it
// starts out false. The bar's centre is at y = 640 + 600 = 1240 and it covers 1200 to 1280, well
// away from the screen's centre.
TEST(UiEvents, PointerOverUiFollowsTheLatestPosition) {
    Stage stage;
    EXPECT_FALSE(stage.engine.ui().isPointerOverUi());
    stage.image(*stage.canvas, "Bar", {0, 600}, {720, 80});
    stage.tap(kCentre);
    EXPECT_FALSE(stage.engine.ui().isPointerOverUi());
    EXPECT_EQ(stage.engine.ui().buttonAt(kCentre), nullptr);
    stage.tap({360, 1240});
    // The pointer is already up after the tap; its last position still counts.
    EXPECT_TRUE(stage.engine.ui().isPointerOverUi());
}

// A leaf's alpha is the product of the enabled groups above it: 0.5 × 0.4 = 0.2, then 0.5 alone
// once the inner group is switched off. Usability is a conjunction instead, so one refusing group
// is enough. The values are computed when asked for, since no frame runs here.
TEST(UiGroups, AlphaMultipliesAndInteractableCombinesThroughRunningGroups) {
    Stage stage;
    RectTransform* outer = stage.element(*stage.canvas, "Outer", {0, 0}, {100, 100});
    RectTransform* inner = stage.element(outer->gameObject(), "Inner", {0, 0}, {100, 100});
    RectTransform* leaf = stage.element(inner->gameObject(), "Leaf", {0, 0}, {100, 100});
    auto* outerGroup = outer->gameObject().addComponent<CanvasGroup>();
    auto* innerGroup = inner->gameObject().addComponent<CanvasGroup>();
    outerGroup->setAlpha(0.5f);
    innerGroup->setAlpha(0.4f);
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(leaf->gameObject()), 0.2f);
    innerGroup->setEnabled(false);
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(leaf->gameObject()), 0.5f);
    // Values above 1 are clamped when set, so a group cannot make its children more opaque than
    // they are.
    outerGroup->setAlpha(3.0f);
    EXPECT_FLOAT_EQ(outerGroup->alpha(), 1.0f);
    EXPECT_TRUE(CanvasGroup::effectiveInteractable(leaf->gameObject()));
    outerGroup->setInteractable(false);
    EXPECT_FALSE(CanvasGroup::effectiveInteractable(leaf->gameObject()));
}

// --- scroll views ------------------------------------------------------------------------------------

namespace {

// A 400 × 200 scroll view in the screen's centre whose 1000-unit content starts at the view's left edge
// and holds a button right under the screen's centre.
struct ScrollStage : Stage {
    // The view spans x 160 to 560. The content's centre is at 360 + 300 = 660, so it spans 160 to
    // 1160, and the item at -300 from there lands on 360. With 1000 units in a 400-unit view the
    // content can travel 600, from a position of 300 at the start to -300 at the end. Movement
    // type and inertia are left at their defaults, which some of the tests depend on.
    ScrollStage() {
        RectTransform* view = element(*canvas, "List", {0, 0}, {400, 200});
        view->gameObject().addComponent<Image>();
        scroll = view->gameObject().addComponent<ScrollRect>();
        scroll->setVertical(false);
        content = element(view->gameObject(), "Content", {300, 0}, {1000, 200});
        scroll->content = content;
        button(content->gameObject(), "Item", {-300, 0}, {100, 100});
        // Records both events in one list, so that a test can check their order and that neither
        // comes twice.
        scroll->onBeginDrag.push_back([this] { journal.push_back("begin"); });
        scroll->onEndDrag.push_back([this] { journal.push_back("end"); });
    }
    float contentX() const { return content->anchoredPosition().x; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<std::string> journal;
};

}  // namespace

// The movement (-5, 3) is about 5.8 pixels and still counts as a press. The drag begins at the
// move to -100, and the content follows from there: going on to -250 moves it by 150, from 300 to
// 150. The distance covered before the drag took hold is not made up for.
TEST(UiScroll, DragBeyondTheThresholdMovesTheContentInsteadOfClicking) {
    ScrollStage stage;
    stage.scroll->setMovementType(ScrollRect::MovementType::Unrestricted);
    stage.scroll->setInertia(false);

    stage.press(kCentre);
    stage.move(kCentre + Vec2{-5, 3});
    EXPECT_TRUE(stage.journal.empty()) << "within the threshold";
    EXPECT_FLOAT_EQ(stage.contentX(), 300.0f);

    stage.move(kCentre + Vec2{-100, 40});
    EXPECT_EQ(stage.journal, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(stage.scroll->isDragging());
    stage.move(kCentre + Vec2{-250, 40});
    EXPECT_FLOAT_EQ(stage.contentX(), 150.0f) << "follows the pointer from where the drag began";
    EXPECT_FLOAT_EQ(stage.content->anchoredPosition().y, 0.0f) << "vertical scrolling is off";

    stage.release(kCentre + Vec2{-250, 40});
    EXPECT_EQ(stage.journal, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(stage.clicks["Item"], 0);
    // Half a second of frames gives any leftover velocity or correction the time to show itself.
    stage.engine.runFor(0.5, kFrame);
    EXPECT_FLOAT_EQ(stage.contentX(), 150.0f) << "no inertia, no clamping";

    // The item was at 360 and moved 150 to the left, so its centre is now at 210.
    stage.tap(kCentre + Vec2{-150, 0});  // the item moved with the content
    EXPECT_EQ(stage.clicks["Item"], 1);
}

// The normalized position maps the 600 units of travel to 0 to 1: content at 300 is 0, at -300 is
// 1, and 0.5 puts it at 0.
TEST(UiScroll, ClampedContentStopsAtItsEndsAndReportsItsPosition) {
    ScrollStage stage;
    stage.scroll->setMovementType(ScrollRect::MovementType::Clamped);
    stage.scroll->setInertia(false);
    EXPECT_FLOAT_EQ(stage.scroll->normalizedPosition().x, 0.0f);

    stage.press(kCentre);
    // This step exceeds the threshold, so the drag takes hold at +20; the next move then asks for
    // 100 units to the right, all of which the clamp refuses.
    stage.move(kCentre + Vec2{20, 0});
    stage.move(kCentre + Vec2{120, 0});
    EXPECT_FLOAT_EQ(stage.contentX(), 300.0f) << "the first item cannot leave the left edge";
    // From the start at +20 this asks for 920 units to the left, far more than the 600 there are.
    stage.move(kCentre + Vec2{-900, 0});
    stage.release(kCentre + Vec2{-900, 0});
    EXPECT_FLOAT_EQ(stage.contentX(), -300.0f) << "the last unit stops at the right edge";
    EXPECT_FLOAT_EQ(stage.scroll->normalizedPosition().x, 1.0f);

    stage.scroll->setNormalizedPosition({0.5f, 0.0f});
    EXPECT_FLOAT_EQ(stage.contentX(), 0.0f);
}

// Uses the default movement type. The drag takes hold at +20, so the pointer pulls 100 units past
// the start, and the content must give way by something strictly between nothing and the full
// pull.
TEST(UiScroll, ElasticContentGivesLessThanThePullAndSpringsBack) {
    ScrollStage stage;
    stage.press(kCentre);
    stage.move(kCentre + Vec2{20, 0});
    stage.move(kCentre + Vec2{120, 0});
    const float pulled = stage.contentX() - 300.0f;
    EXPECT_GT(pulled, 0.0f);
    EXPECT_LT(pulled, 100.0f);
    stage.release(kCentre + Vec2{120, 0});
    stage.engine.runFor(1.0, kFrame);
    EXPECT_NEAR(stage.contentX(), 300.0f, 0.5f);
    // The spring has to finish, not just fade: the velocity is compared with exactly zero, which a
    // merely decaying value would miss.
    EXPECT_EQ(stage.scroll->velocity(), Vec2{0.0f});
}

TEST(UiScroll, InertiaGlidesOnAfterAFlingAndSlowsToAStop) {
    ScrollStage stage;
    // Without limits at the ends, only the loss of speed acts on the content, and no spring can
    // disturb the two measured steps.
    stage.scroll->setMovementType(ScrollRect::MovementType::Unrestricted);
    stage.press(kCentre);
    // Six moves in six frames give a steady 20 pixels per frame, from which the release takes its
    // speed; one long jump would not show a steady movement.
    for (int step = 1; step <= 6; ++step) stage.move(kCentre + Vec2{-20.0f * step, 0});
    stage.release(kCentre + Vec2{-120, 0});
    const float released = stage.contentX();
    EXPECT_LT(stage.scroll->velocity().x, 0.0f);

    stage.engine.runFrame(kFrame);
    // Movement to the left lowers x, so the steps are taken as earlier minus later to make them
    // positive. Each covers exactly one frame, which makes them comparable as speeds.
    const float firstStep = released - stage.contentX();
    stage.engine.runFor(0.5, kFrame);
    const float before = stage.contentX();
    stage.engine.runFrame(kFrame);
    const float laterStep = before - stage.contentX();
    EXPECT_GT(firstStep, 0.0f);
    EXPECT_GT(laterStep, 0.0f);
    EXPECT_LT(laterStep, firstStep);

    // The glide must end at exactly zero velocity within this time instead of creeping on for
    // ever.
    stage.engine.runFor(5.0, kFrame);
    EXPECT_EQ(stage.scroll->velocity(), Vec2{0.0f});
}

// At scale 0 no number of units corresponds to a pointer distance in pixels, and dividing by the
// scale would give infinities or NaN. The drag must leave the content alone, and the comparison
// with zero would fail on a NaN.
TEST(UiScroll, ScrollViewScaledToNothingIgnoresDrags) {
    ScrollStage stage;
    stage.scroll->transform().setLocalScale(Vec3{0.0f});
    // Calls the drag methods directly, so the test does not depend on a pointer hitting a view
    // that has no area.
    stage.scroll->beginDrag(kCentre);
    stage.scroll->dragTo(kCentre + Vec2{-100, 0});
    stage.engine.runFrame(kFrame);
    EXPECT_FLOAT_EQ(stage.contentX(), 300.0f);
    EXPECT_EQ(stage.scroll->normalizedPosition(), Vec2{0.0f});
}

// --- grid layout ---------------------------------------------------------------------------------------

TEST(UiGrid, ActiveChildrenFillCellsInSiblingOrder) {
    Stage stage;
    RectTransform* grid = stage.element(*stage.canvas, "Grid", {0, 0}, {400, 300});  // top left (160, 790)
    auto* layout = grid->gameObject().addComponent<GridLayoutGroup>();
    layout->setCellSize({100, 50});
    layout->setSpacing({10, 20});
    layout->setConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    layout->setConstraintCount(2);
    std::vector<RectTransform*> items;
    for (int i = 0; i < 5; ++i)
        items.push_back(stage.element(grid->gameObject(), "Item" + std::to_string(i), {}, {1, 1}));
    items[2]->gameObject().setActive(false);
    // The grid's top is at 790, so the first cell's lower edge is at 790 - 50 = 740. A column adds
    // 100 + 10 to x, and a row takes 50 + 20 from y because y points up.
    auto cellOf = [](int column, int row) {
        return Rect{160.0f + column * 110.0f, 740.0f - row * 70.0f, 100, 50};
    };

    stage.engine.runFrame(kFrame);
    expectRect(items[0]->screenRect(), cellOf(0, 0));
    expectRect(items[1]->screenRect(), cellOf(1, 0));
    expectRect(items[3]->screenRect(), cellOf(0, 1));
    expectRect(items[4]->screenRect(), cellOf(1, 1));

    items[2]->gameObject().setActive(true);
    stage.engine.runFrame(kFrame);
    expectRect(items[2]->screenRect(), cellOf(0, 1));
    // With all five shown the last item has index 4, which in two columns is column 0 of row 2.
    expectRect(items[4]->screenRect(), cellOf(0, 2));

    // Three cells and their gaps take 3 × 100 + 2 × 10 = 320 units, a fourth would need 430. The
    // item with index 3 therefore starts the second row, where two columns would have put it in
    // column 1.
    layout->setConstraint(GridLayoutGroup::Constraint::Flexible);  // 400 units hold three cells
    // Applies the new setting at once, without waiting for a frame.
    layout->layout();
    expectRect(items[3]->screenRect(), cellOf(0, 1));
    layout->setConstraint(GridLayoutGroup::Constraint::FixedRowCount);
    layout->setConstraintCount(1);
    layout->layout();
    // A fixed single row wins over the grid's width: column 4 starts at 160 + 440 = 600, beyond
    // the right edge at 560.
    expectRect(items[4]->screenRect(), cellOf(4, 0));
}

// --- text entry ----------------------------------------------------------------------------------------

namespace {

struct FieldStage : Stage {
    // The box's image is what catches the press that focuses the field; its two labels lie over it
    // but let presses through, as text does by default. The separate image 300 units higher gives
    // the tests something other than the field to press.
    FieldStage() {
        Image* box = image(*canvas, "Name", {0, 0}, {300, 60});
        field = box->gameObject().addComponent<InputField>();
        field->textComponent =
            element(box->gameObject(), "Text", {}, {300, 60})->gameObject().addComponent<Text>();
        field->placeholder =
            element(box->gameObject(), "Hint", {}, {300, 60})->gameObject().addComponent<Text>();
        // Keeps each reported text, not just a count, so that tests can check both how often and
        // with what the field reports.
        field->onValueChanged.push_back([this](const std::string& text) { changes.push_back(text); });
        field->onEndEdit.push_back([this](const std::string& text) { ends.push_back(text); });
        image(*canvas, "Elsewhere", {0, 300}, {100, 100});
    }
    UiEventSystem& ui() { return engine.ui(); }

    InputField* field = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

}  // namespace

// Typing goes to the event system, which passes it to the focused field or drops it when there is
// none. Each call that edits the text reports once, however many letters it brings, so "Ann" is
// one entry and not three. These calls act at once; only the tap needs a frame.
TEST(UiTextEntry, ClickFocusesTypingEditsAndSubmitEnds) {
    FieldStage stage;
    stage.ui().typeText("ignored");
    EXPECT_EQ(stage.field->text(), "") << "nothing has the focus yet";

    stage.tap(kCentre);
    EXPECT_TRUE(stage.field->isFocused());
    stage.ui().typeText("Ann");
    stage.ui().typeText("a");
    stage.ui().deleteBackward();
    EXPECT_EQ(stage.field->text(), "Ann");
    EXPECT_EQ(stage.changes, (std::vector<std::string>{"Ann", "Anna", "Ann"}));
    EXPECT_EQ(stage.field->textComponent->text(), "Ann");
    // The hint gives way as soon as the field has text.
    EXPECT_FALSE(stage.field->placeholder->enabled());

    stage.ui().submit();
    EXPECT_FALSE(stage.field->isFocused());
    EXPECT_EQ(stage.ends, (std::vector<std::string>{"Ann"}));
}

// Two taps on the field must count as one edit; the edit ends, and is reported once, only when the
// press lands on the other image at y = 940.
TEST(UiTextEntry, PressElsewhereEndsTheEdit) {
    FieldStage stage;
    stage.tap(kCentre);
    stage.tap(kCentre);  // pressing the focused field keeps the focus
    EXPECT_TRUE(stage.field->isFocused());
    EXPECT_TRUE(stage.ends.empty());
    stage.tap(kCentre + Vec2{0, 300});
    EXPECT_FALSE(stage.field->isFocused());
    EXPECT_EQ(stage.ends.size(), 1u);
}

TEST(UiTextEntry, LimitCountsCharactersAndBrokenBytesAreDropped) {
    FieldStage stage;
    stage.field->setCharacterLimit(4);
    stage.tap(kCentre);
    // The four characters kept take 1 + 2 + 1 + 4 = 8 bytes, so a limit counted in bytes would cut
    // the text earlier. When changing the literal, note that a hex escape swallows all hex digits
    // after it; r and z end one, a letter from a to f would not.
    stage.ui().typeText("J\xC3\xA9r\xF0\x9F\x8E\xAFzz");  // J, e acute, r, a 4-byte emoji, then too many
    EXPECT_EQ(stage.field->text(), "J\xC3\xA9r\xF0\x9F\x8E\xAF");
    // Removes four bytes in one go; taking only the last would leave a broken sequence behind.
    stage.ui().deleteBackward();
    EXPECT_EQ(stage.field->text(), "J\xC3\xA9r") << "deletes the whole last character";

    // Text set from code is filtered as well. The byte C3 announces a second byte that never
    // comes, so it alone is dropped and the bracket after it survives as a character of its own.
    stage.field->setText("a\xFF\xC3(b\xED\xA0\x80");  // a stray byte, a cut sequence, an encoded surrogate
    EXPECT_EQ(stage.field->text(), "a(b");
    stage.field->setText("");
    // Emptying the text brings the hint back, so its state follows the text in both directions.
    EXPECT_TRUE(stage.field->placeholder->enabled());
}

// Switching the object off takes the focus away at once, with no frame in between. Typing then
// reaches no field, and asking for the focus again is refused while the object stays inactive, so
// the text remains empty.
TEST(UiTextEntry, FieldSwitchedOffLosesTheFocusQuietly) {
    FieldStage stage;
    stage.tap(kCentre);
    stage.field->gameObject().setActive(false);
    EXPECT_EQ(stage.ui().focusedField(), nullptr);
    stage.ui().typeText("x");
    stage.ui().focus(stage.field);
    EXPECT_EQ(stage.ui().focusedField(), nullptr) << "a field that is not running cannot take the focus";
    EXPECT_EQ(stage.field->text(), "");
}

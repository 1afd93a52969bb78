// The 2D user interface: scroll view drags: threshold, clamping, elasticity and inertia; what a scroll
// view clips.
#include "platform/base/PixelImage.h"
#include "platform/core/Renderer.h"
#include "platform/ui/ScrollRect.h"
#include "tests/UiStage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace uitest;

namespace {

// A 400 × 200 scroll view in the screen's centre whose 1000-unit content starts at the view's left edge
// and holds a button right under the screen's centre.
struct ScrollStage : Stage {
    ScrollStage() {
        RectTransform* view = element(*canvas, "List", {0, 0}, {400, 200});
        view->gameObject().addComponent<Image>();
        scroll = view->gameObject().addComponent<ScrollRect>();
        scroll->setVertical(false);
        content = element(view->gameObject(), "Content", {300, 0}, {1000, 200});
        scroll->content = content;
        button(content->gameObject(), "Item", {-300, 0}, {100, 100});
        scroll->onBeginDrag.push_back([this] { journal.push_back("begin"); });
        scroll->onEndDrag.push_back([this] { journal.push_back("end"); });
    }
    float contentX() const { return content->anchoredPosition().x; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<std::string> journal;
};

}  // namespace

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
    stage.engine.runFor(0.5, kFrame);
    EXPECT_FLOAT_EQ(stage.contentX(), 150.0f) << "no inertia, no clamping";

    stage.tap(kCentre + Vec2{-150, 0});  // the item moved with the content
    EXPECT_EQ(stage.clicks["Item"], 1);
}

TEST(UiScroll, ClampedContentStopsAtItsEndsAndReportsItsPosition) {
    ScrollStage stage;
    stage.scroll->setMovementType(ScrollRect::MovementType::Clamped);
    stage.scroll->setInertia(false);
    EXPECT_FLOAT_EQ(stage.scroll->normalizedPosition().x, 0.0f);

    stage.press(kCentre);
    stage.move(kCentre + Vec2{20, 0});
    stage.move(kCentre + Vec2{120, 0});
    EXPECT_FLOAT_EQ(stage.contentX(), 300.0f) << "the first item cannot leave the left edge";
    stage.move(kCentre + Vec2{-900, 0});
    stage.release(kCentre + Vec2{-900, 0});
    EXPECT_FLOAT_EQ(stage.contentX(), -300.0f) << "the last unit stops at the right edge";
    EXPECT_FLOAT_EQ(stage.scroll->normalizedPosition().x, 1.0f);

    stage.scroll->setNormalizedPosition({0.5f, 0.0f});
    EXPECT_FLOAT_EQ(stage.contentX(), 0.0f);
}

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
    EXPECT_EQ(stage.scroll->velocity(), Vec2{0.0f});
}

TEST(UiScroll, InertiaGlidesOnAfterAFlingAndSlowsToAStop) {
    ScrollStage stage;
    stage.scroll->setMovementType(ScrollRect::MovementType::Unrestricted);
    stage.press(kCentre);
    for (int step = 1; step <= 6; ++step) stage.move(kCentre + Vec2{-20.0f * step, 0});
    stage.release(kCentre + Vec2{-120, 0});
    const float released = stage.contentX();
    EXPECT_LT(stage.scroll->velocity().x, 0.0f);

    stage.engine.runFrame(kFrame);
    const float firstStep = released - stage.contentX();
    stage.engine.runFor(0.5, kFrame);
    const float before = stage.contentX();
    stage.engine.runFrame(kFrame);
    const float laterStep = before - stage.contentX();
    EXPECT_GT(firstStep, 0.0f);
    EXPECT_GT(laterStep, 0.0f);
    EXPECT_LT(laterStep, firstStep);

    stage.engine.runFor(5.0, kFrame);
    EXPECT_EQ(stage.scroll->velocity(), Vec2{0.0f});
}

TEST(UiScroll, ScrollViewScaledToNothingIgnoresDrags) {
    ScrollStage stage;
    stage.scroll->transform().setLocalScale(Vec3{0.0f});
    stage.scroll->beginDrag(kCentre);
    stage.scroll->dragTo(kCentre + Vec2{-100, 0});
    stage.engine.runFrame(kFrame);
    EXPECT_FLOAT_EQ(stage.contentX(), 300.0f);
    EXPECT_EQ(stage.scroll->normalizedPosition(), Vec2{0.0f});
}

// A vertical list under a close box, as on the ranking screen: rows dragged up past the list's top edge
// neither show nor catch presses there, so the close box above stays reachable; a row is pressed only
// where it lies inside the list.
TEST(UiScroll, RowsBeyondTheListAreNotPressedAndDoNotCoverWhatLiesAboveIt) {
    Stage stage;
    stage.button(*stage.canvas, "Close", {0, 200}, {100, 100});  // above the list, drawn before it
    RectTransform* view = stage.element(*stage.canvas, "List", {0, -100}, {400, 200});
    view->gameObject().addComponent<Image>();
    auto* scroll = view->gameObject().addComponent<ScrollRect>();
    scroll->setHorizontal(false);
    scroll->setMovementType(ScrollRect::MovementType::Unrestricted);
    scroll->setInertia(false);
    RectTransform* content = stage.element(view->gameObject(), "Content", {0, 0}, {400, 200});
    scroll->content = content;
    for (int row = 0; row < 6; ++row)  // 100 units a row, rows 2 to 5 below the list at first
        stage.button(content->gameObject(), "Row" + std::to_string(row), {0, 50.0f - 100.0f * row},
                     {400, 100});

    const Vec2 belowTheList = kCentre + Vec2{0, -250};
    EXPECT_EQ(stage.engine.ui().buttonAt(belowTheList), nullptr) << "row 2 lies there, outside the list";
    stage.tap(belowTheList);
    EXPECT_EQ(stage.clicks["Row2"], 0);

    const Vec2 inTheList = kCentre + Vec2{0, -50};
    stage.press(inTheList);
    stage.move(inTheList + Vec2{0, 20});
    stage.move(inTheList + Vec2{0, 320});  // the list takes hold at 20: rows 0 and 1 lie over the close box
    stage.release(inTheList + Vec2{0, 320});
    ASSERT_NEAR(content->anchoredPosition().y, 300.0f, 1e-3f);

    const Vec2 close = kCentre + Vec2{0, 200};
    ASSERT_NE(stage.engine.ui().buttonAt(close), nullptr);
    EXPECT_EQ(stage.engine.ui().buttonAt(close)->gameObject().name(), "Close");
    stage.tap(close);
    EXPECT_EQ(stage.clicks["Close"], 1);
    stage.tap(inTheList);
    EXPECT_EQ(stage.clicks["Row3"], 1) << "row 3 has moved into the list's lower half";
}

// Headless screenshots follow the same rule: a row running past the list shows only inside it, and a
// button that cannot be pressed comes out grey.
TEST(UiScroll, AHeadlessScreenshotShowsRowsOnlyInsideTheirListAndGreysADisabledButton) {
    Stage stage({80, 100});
    stage.canvas->getComponent<Canvas>()->setReferenceResolution({80, 100});
    RectTransform* view = stage.element(*stage.canvas, "List", {0, 10}, {40, 40});  // y 40 to 80
    view->gameObject().addComponent<ScrollRect>();
    Image* row = stage.image(view->gameObject(), "Row", {0, -20}, {40, 80});  // y 0 to 80 unclipped
    row->setColor({1, 0, 0, 1});
    Button* claim = stage.button(*stage.canvas, "Claim", {30, -40}, {10, 10});  // x 65 to 75, y 5 to 15
    claim->gameObject().getComponent<Image>()->setColor({0, 1, 0, 1});
    claim->setInteractable(false);
    stage.engine.runFrame(kFrame);

    PixelImage shot;
    ASSERT_TRUE(stage.engine.renderer().capture(shot));
    const auto at = [&shot](int x, int yFromBottom) {
        const std::uint8_t* p =
            &shot.pixels[static_cast<std::size_t>(((100 - 1 - yFromBottom) * 80 + x) * 3)];
        return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
    };
    EXPECT_EQ(at(40, 60), (Color{1, 0, 0, 1})) << "the row inside the list";
    EXPECT_NE(at(40, 30), (Color{1, 0, 0, 1})) << "the row below the list";
    const Color grey = at(70, 10);
    EXPECT_NEAR(grey.r, grey.g, 0.01f) << "grey, not green";
    EXPECT_NEAR(grey.g, grey.b, 0.01f);
    claim->setInteractable(true);
    stage.engine.runFrame(kFrame);
    ASSERT_TRUE(stage.engine.renderer().capture(shot));
    EXPECT_EQ(at(70, 10), (Color{0, 1, 0, 1})) << "green again once it can be pressed";
}

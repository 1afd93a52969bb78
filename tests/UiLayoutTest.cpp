// The 2D user interface: rectangle layout on the screen and canvas scaling.
#include "tests/UiStage.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace uitest;

// A rectangle comes from four steps: the anchors mark a span of the parent, the size is added to
// that span, the position moves the pivot from its place in the span, and the scale shrinks or
// grows the result around the pivot. For the top right case the anchor point is (720, 1280), the
// pivot lands on (710, 1260), and 50 × 30 units to its left and below start at (660, 1230). The y
// axis points up.
TEST(UiLayout, ScreenRectFollowsAnchorsPivotSizeAndScale) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Vec3 scale;
        Rect expected;
    };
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
    // With the anchors apart, the size is a difference from the span: the margin case gives 720 -
    // 40 = 680 by 1280 - 40 = 1240.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage stage;
        RectTransform* rect = stage.element(*stage.canvas, "Element", c.position, c.size);
        // Position and size go in before the anchors, and the later setters must leave those two
        // numbers alone, or the table's values would no longer describe the element.
        rect->setAnchors(c.anchorMin, c.anchorMax);
        rect->setPivot(c.pivot);
        rect->setLocalScale(c.scale);
        // No frame has run since the setters, so the rectangle has to be worked out from current
        // values on request.
        expectRect(rect->screenRect(), c.expected);
    }
}

// The parent's scale reaches both the child's size and the place it hangs from. The panel's centre
// is at (460, 640) and its 200 units shrink to 100 pixels, so its lower-right corner is (510,
// 590); the badge's 40 units become 20 pixels around that point.
TEST(UiLayout, ChildIsPlacedInItsParentsScaledRectangle) {
    Stage stage;
    RectTransform* parent = stage.element(*stage.canvas, "Panel", {100, 0}, {200, 200});
    parent->setLocalScale(Vec3{0.5f});
    RectTransform* child = stage.element(parent->gameObject(), "Badge", {0, 0}, {40, 40});
    child->setAnchors({1, 0}, {1, 0});  // the panel's lower-right corner

    expectRect(parent->screenRect(), {410, 590, 100, 100});
    expectRect(child->screenRect(), {500, 580, 20, 20});
    EXPECT_TRUE(child->containsScreenPoint({510, 590}));
    // The badge ends at x = 520, so 521 is just outside although it would be inside at the
    // unscaled size.
    EXPECT_FALSE(child->containsScreenPoint({521, 590}));
    // The local rectangle is measured from the pivot in the element's own units, so no scale shows
    // in it.
    expectRect(child->rect(), {-20, -20, 40, 40});
}

// Both accessors must show one value, whichever of them wrote it. With the top left anchor at (0,
// 1280), a local position of (-50, 0) centres the 100-unit square on (-50, 1280), which is why its
// rectangle starts at (-100, 1230), partly off the screen.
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

// The tall screen has a width ratio of 1 and a height ratio of 1560 / 1280 = 1.21875; the expected
// scale is their geometric mean, about 1.104. Positions and sizes in canvas units are multiplied
// by it, while anchors stay at fractions of the real screen.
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
        // On the tall screen this is 780 + 110.4, so about 890.4 pixels from the bottom.
        EXPECT_NEAR(logo.center().y, screen.y * 0.5f + 100 * c.scale, 1e-3f);
        EXPECT_NEAR(logo.width, 200 * c.scale, 1e-3f);

        Button* corner = stage.button(*stage.canvas, "Settings", {-60, -60}, {80, 80});
        // The position given above counts from the anchor, so it means 60 units in from the corner
        // only once the anchors are there; the rectangle must be read after this.
        corner->gameObject().getComponent<RectTransform>()->setAnchors({1, 1}, {1, 1});
        const Rect settings = corner->gameObject().getComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(screen.x - settings.center().x, 60 * c.scale, 1e-3f) << "stays as far from its corner";
        EXPECT_NEAR(screen.y - settings.center().y, 60 * c.scale, 1e-3f);

        // The tap uses the rectangle just computed, which ties hit testing to the same scale as
        // layout.
        stage.tap(settings.center());
        EXPECT_EQ(stage.clicks["Settings"], 1);
    }
}

// A fitted canvas is the 9:16 column, whole, centred and as large as the screen allows, at any shape;
// its corners and edges are the column's, and presses land as drawn.
TEST(UiLayout, FittedCanvasIsTheLargestCentredColumnOfItsShape) {
    struct Case {
        Display display;
        Rect column;  // screen pixels
    };
    // The scale is the smaller of the two ratios. For 1000 × 600 these are 1.389 and 0.46875, so
    // the column is 720 × 0.46875 = 337.5 wide and (1000 - 337.5) / 2 = 331.25 remains on either
    // side.
    const Case cases[] = {
        {{720, 1280}, {0, 0, 720, 1280}},              // the phone's own shape
        {{1000, 600}, {331.25f, 0, 337.5f, 600}},      // a wide window: bands beside
        {{700, 1600}, {0, 177.777f, 700, 1244.444f}},  // a tall phone: bands above and below
        {{768, 1024}, {96, 0, 576, 1024}},             // 3:4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.display.width) + "x" + std::to_string(c.display.height));
        Stage stage(c.display);
        auto* canvas = stage.canvas->getComponent<Canvas>();
        canvas->setScaleMode(Canvas::ScaleMode::FitInside);
        // The width alone gives the scale because the column keeps the canvas's shape.
        const float scale = c.column.width / 720.0f;
        EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-4f);
        EXPECT_NEAR(canvas->space().screenRect().x, c.column.x, 1e-2f);
        EXPECT_NEAR(canvas->space().screenRect().y, c.column.y, 1e-2f);
        EXPECT_NEAR(canvas->space().screenRect().width, c.column.width, 1e-2f);
        EXPECT_NEAR(canvas->space().screenRect().height, c.column.height, 1e-2f);

        Button* corner = stage.button(*stage.canvas, "Settings", {-60, -60}, {80, 80});
        corner->gameObject().getComponent<RectTransform>()->setAnchors({1, 1}, {1, 1});
        const Rect settings = corner->gameObject().getComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(c.column.x + c.column.width - settings.center().x, 60 * scale, 1e-2f)
            << "as far from the column's corner as on the phone";
        EXPECT_NEAR(c.column.y + c.column.height - settings.center().y, 60 * scale, 1e-2f);
        stage.tap(settings.center());
        EXPECT_EQ(stage.clicks["Settings"], 1);

        // Beyond the column only what covers the whole column (a backdrop) shows and catches presses.
        Button* folded = stage.button(*stage.canvas, "FoldedIn", {-80, 0}, {140, 100});
        folded->gameObject().getComponent<RectTransform>()->setAnchors({0, 0.5f}, {0, 0.5f});
        const Vec2 besideTheColumn{c.column.x - 1.0f, c.column.center().y};
        // Only the screens with bands at the sides qualify; elsewhere the column starts at x = 0
        // and the point would be off the screen.
        if (c.column.x > 1.0f) {
            EXPECT_EQ(stage.engine.ui().buttonAt(besideTheColumn), nullptr)
                << "a button folded in beyond the edge";
            RectTransform* backdrop = stage.element(*stage.canvas, "Backdrop", {0, 0}, {0, 0});
            // Zero size between these anchors makes the backdrop exactly as large as the column,
            // yet the point one pixel to its left must still hit it.
            backdrop->setAnchors({0, 0}, {1, 1});
            backdrop->gameObject().addComponent<Image>();
            EXPECT_EQ(stage.engine.ui().hitTest(besideTheColumn), &backdrop->gameObject());
        }
    }
}

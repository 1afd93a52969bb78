// The 2D user interface: grid and row layouts of active children.
#include "platform/core/Renderer.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/Text.h"
#include "tests/UiStage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace uitest;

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
    expectRect(items[4]->screenRect(), cellOf(0, 2));

    layout->setConstraint(GridLayoutGroup::Constraint::Flexible);  // 400 units hold three cells
    layout->layout();
    expectRect(items[3]->screenRect(), cellOf(0, 1));
    layout->setConstraint(GridLayoutGroup::Constraint::FixedRowCount);
    layout->setConstraintCount(1);
    layout->layout();
    expectRect(items[4]->screenRect(), cellOf(4, 0));
}

// An icon beside its number: the number is as wide as the renderer measures its text, the icon keeps
// its gap from it whatever the number, and the pair sits at the row's chosen side.
TEST(UiRow, AnIconKeepsItsGapFromANumberOfAnyWidth) {
    Stage stage;
    RectTransform* row = stage.element(*stage.canvas, "Row", {0, 0}, {400, 60});  // x 160 to 560
    auto* layout = row->gameObject().addComponent<RowLayout>();
    layout->setSpacing(12);
    RectTransform* icon = stage.element(row->gameObject(), "Icon", {}, {50, 50});
    stage.element(row->gameObject(), "Hidden", {}, {80, 80})->gameObject().setActive(false);
    RectTransform* number = stage.element(row->gameObject(), "Number", {}, {1, 60});
    auto* text = number->gameObject().addComponent<Text>();
    text->setFontSize(40);
    const auto widthOf = [&stage](const char* shown) {
        return stage.engine.renderer().textMetrics().measure(shown, 40).x;
    };

    struct Case {
        const char* shown;
        RowLayout::Alignment alignment;
        float left;  // the icon's left edge, screen pixels
    };
    const Case cases[] = {
        {"100", RowLayout::Alignment::Centre, 360.0f - (50 + 12 + widthOf("100")) / 2},
        {"1000000", RowLayout::Alignment::Centre, 360.0f - (50 + 12 + widthOf("1000000")) / 2},
        {"7", RowLayout::Alignment::Left, 160.0f},
        {"250", RowLayout::Alignment::Right, 560.0f - (50 + 12 + widthOf("250"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        text->setText(c.shown);
        layout->setAlignment(c.alignment);
        stage.engine.runFrame(kFrame);  // laid out again at the end of the frame
        expectRect(icon->screenRect(), {c.left, 615, 50, 50});
        expectRect(number->screenRect(), {c.left + 62, 610, widthOf(c.shown), 60});
    }
}

// The 2D user interface: grid layout of active children.
#include "platform/ui/GridLayoutGroup.h"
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

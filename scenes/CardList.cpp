/*
 * Builds a sideways scroll view on the holder, with a viewport, a content object and a one-row
 * grid, then joins it to a ScrollviewSnap. The scroll view reports when a drag begins and ends,
 * and the snap component acts on the same content and grid.
 */
#include "scenes/CardList.h"

#include "platform/core/GameObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/UiBuilder.h"
#include "screens/character/ScrollviewSnap.h"

namespace scenes {

engine::ScrollRect* buildCardList(engine::World& world, engine::RectTransform& holder, engine::Vec2 cardSize,
                                  float gap) {
    auto* list = holder.gameObject().addComponent<engine::ScrollRect>();
    list->setVertical(false);
    list->viewport = ui::rect(world, "Viewport", ui::of(&holder), ui::Layout::centred({0, 0}, cardSize));
    list->content =
        ui::rect(world, "Content", ui::of(list->viewport),
                 ui::Layout{{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}});
    auto* grid = list->content->gameObject().addComponent<engine::GridLayoutGroup>();
    grid->setCellSize(cardSize);
    // Neighbouring cards start one card width plus the gap apart: 200 and 40 make a step of 240.
    grid->setSpacing({gap, 0.0f});
    grid->setConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount);
    grid->setConstraintCount(1);
    auto* snap = holder.gameObject().addComponent<ScrollviewSnap>();
    snap->scrollRect = list;
    snap->contentGridLayoutGroup = grid;
    snap->contentTrans = list->content;
    // The callbacks hold a plain pointer to the snap component, which sits on the same object as
    // the scroll view that calls them.
    list->onBeginDrag.push_back([snap] { snap->OnBeginDrag(); });
    list->onEndDrag.push_back([snap] { snap->OnEndDrag(); });
    return list;
}

}  // namespace scenes

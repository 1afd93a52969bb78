/*
 * Assembles two inactive interface trees, an environment picker and a reward calendar, and returns
 * the controller attached to each root. Both builders work the same way: make the root, add its
 * controller, then create the child elements and store pointers to the ones the controller needs
 * in its fields. The item and cell helpers fill a smaller controller each, and the view collects
 * these in a list in the order they were built. Button callbacks hold plain pointers to the
 * controllers, so a controller must live as long as its buttons. The order of creation sets the
 * order of siblings, so moving a block can change what lies over what.
 */
#include "scenes/HomeSubViewsBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/BackgroundPictures.h"
#include "scenes/CardList.h"
#include "scenes/Palette.h"
#include "scenes/UiBuilder.h"
#include "screens/environments/EnvironmentItemController.h"
#include "screens/environments/EnvironmentViewController.h"
#include "screens/rewards/DailyRewardItemController.h"
#include "screens/rewards/DailyRewardViewController.h"

using engine::Vec2;
using ui::Layout;

namespace scenes {

namespace {

constexpr Vec2 kItemSize{400.0f, 600.0f};
constexpr float kItemGap = 40.0f;
// Three cells with 20 between them span 3 * 190 + 2 * 20 = 610, which leaves 25 on either side of
// the 660 wide panel. A wider cell has to keep within that.
constexpr Vec2 kDayCellSize{190.0f, 170.0f};

// Goes through the owning object, because the RectTransform is a separate component beside the
// image, label or button passed in.
engine::RectTransform* rectOf(engine::Component* element) {
    return element->gameObject().getComponent<engine::RectTransform>();
}

// The root is switched off before the caller adds the controller and the children, so the whole
// tree is put together under an inactive object and stays hidden until the root is activated.
engine::RectTransform* subViewRoot(engine::World& world, const char* name, engine::Transform* parent) {
    engine::RectTransform* root = ui::rect(world, name, parent, Layout::stretch());
    root->gameObject().setActive(false);
    return root;
}

// The item's children in the order its lock relies on: the choose control (the picture), the lock
// panel over it, the unlock button.
EnvironmentItemController* buildItem(engine::World& world, engine::Transform* content,
                                     const EnvironmentData& data) {
    // Placed by the content's grid.
    engine::RectTransform* root =
        ui::rect(world, "EnvironmentItem-" + std::string(Tarnwick::EnvironmentTypeName(data.environmentType)),
                 content, Layout::centred({0, 0}, kItemSize));
    // The item is filled in before its elements are made: the select button below reads its
    // picture back from backgroundSprite, so that assignment has to stay above it.
    auto* item = root->gameObject().addComponent<EnvironmentItemController>();
    item->environmentType = data.environmentType;
    item->unlockPrice = data.unlockPrice;
    item->backgroundSprite = backgroundPicture(data.environmentType);

    // The button stretches over the whole item and its own image shows the picture, so a press
    // anywhere on the picture selects. It gets no caption because the name bar carries the text.
    engine::Button* select = ui::button(world, "SelectBtn", ui::of(root), Layout::stretch(),
                                        engine::Color::white(), "", 0, [item] { item->SelectBtn(); });
    select->gameObject().getComponent<engine::Image>()->setSprite(item->backgroundSprite);
    // A child of the button rather than of the item, so it belongs to the picture and comes before
    // the lock veil, which is a later sibling of the button.
    engine::Image* nameBar = ui::image(world, "NameBar", ui::of(select),
                                       Layout::bottom({0, 0}, {kItemSize.x, 110}), palette::kBar);
    ui::label(world, "Name", ui::of(nameBar), Layout::stretch(), data.name, 48, engine::Color::white());

    // Stretched over the item as a sibling of the select button, so that it can be hidden or moved
    // while the picture stays. The "LOCKED" text and the price row are its children and go with
    // it.
    engine::Image* lock =
        ui::image(world, "lockPanelTrans", ui::of(root), Layout::stretch(), palette::kLockVeil);
    // Both fields refer to the same lock, once as an object that can be switched off and once as a
    // rectangle that can be moved or scaled.
    item->lockPanel = &lock->gameObject();
    item->lockPanelTrans = rectOf(lock);
    ui::label(world, "Locked", ui::of(lock), Layout::centred({0, 150}, {380, 80}), "LOCKED", 52,
              palette::kMuted);
    engine::Transform* price = ui::row(world, "PriceRow", ui::of(lock), Layout::centred({0, 40}, {380, 80}),
                                       engine::RowLayout::Alignment::Centre);
    item->unlockPriceTxt =
        ui::iconAndNumber(world, price, "CoinIcon", 60, palette::kCoin, "unlockPriceTxt", 56, palette::kCoin);
    // Parented to the item and not to the lock panel, so hiding or scaling the panel leaves the
    // button as it is; it has to be handled through its own field.
    item->unlockBtnTrans =
        rectOf(ui::button(world, "unlockBtnTrans", ui::of(root), Layout::centred({0, -120}, {280, 100}),
                          palette::kGo, "UNLOCK", 44, [item] { item->UnlockBtn(); }));
    return item;
}

// Four bars along the inside of the parent's edges.
engine::GameObject* buildFrame(engine::World& world, engine::Transform* parent, const char* name,
                               engine::Color color) {
    constexpr float kThickness = 6.0f;
    engine::RectTransform* frame = ui::rect(world, name, parent, Layout::stretch());
    // Top, bottom, left, right. Each bar is anchored along a whole edge, so a size of 0 on that
    // axis adds nothing to the parent's length, and the pivot lying on the edge keeps the 6 units
    // of thickness inside. The frame therefore follows a parent of whatever size.
    const Layout edges[] = {
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kThickness}},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, kThickness}},
        {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {kThickness, 0}},
        {{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {kThickness, 0}},
    };
    for (const Layout& edge : edges) ui::image(world, "Edge", ui::of(frame), edge, color);
    return &frame->gameObject();
}

// Lays the cells out in rows of three from the top left, working only from the index. Index 4, for
// example, is column 1 of row 1: x = 0, y = 250 - 190 = 60, and the object is named "Day5". The
// caption starts as "DAY 1" in each cell, so the real number has to come through rewardDayTxt.
DailyRewardItemController* buildDayCell(engine::World& world, engine::Transform* panel, std::size_t index) {
    // The columns 0, 1 and 2 become -1, 0 and 1 and land at x = -210, 0 and 210, centred on the
    // panel.
    const float x = (static_cast<float>(index % 3) - 1.0f) * (kDayCellSize.x + 20.0f);
    // The division is done on whole numbers before the cast, which gives the row. Three rows fit:
    // the third is centred at -130 and ends at -215, just above the next reward title, whose top
    // is at -228. A tenth day would be centred at -320, over the reward row.
    const float y = 250.0f - static_cast<float>(index / 3) * (kDayCellSize.y + 20.0f);
    engine::Image* cell = ui::image(world, "Day" + std::to_string(index + 1), panel,
                                    Layout::centred({x, y}, kDayCellSize), palette::kCard);
    auto* day = cell->gameObject().addComponent<DailyRewardItemController>();
    day->rewardDayTxt = ui::label(world, "rewardDayTxt", ui::of(cell), Layout::top({0, -10}, {180, 50}),
                                  "DAY 1", 32, engine::Color::white());
    engine::Transform* reward =
        ui::row(world, "RewardRow", ui::of(cell), Layout::centred({0, -25}, {180, 60}),
                engine::RowLayout::Alignment::Centre);
    day->rewardedCoinTxt = ui::iconAndNumber(world, reward, "CoinIcon", 44, palette::kCoin, "rewardedCoinTxt",
                                             40, palette::kCoin);
    // Over the coins only, and opaque: a claimed day keeps its title and reads as claimed.
    const Layout belowTheTitle{{0, 0}, {1, 0.6f}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    // The panel takes 0.6 of the 170 high cell, 102 units, from -85 to 17 around the cell's
    // centre. That covers the coin row, which reaches from -55 to 5. The mark and the caption
    // below are placed to fit inside those 102 units.
    engine::Image* claimed = ui::image(world, "claimedPanel", ui::of(cell), belowTheTitle, palette::kClaimed);
    ui::label(world, "Mark", ui::of(claimed), Layout::centred({0, 22}, {180, 48}), "\u2713", 40,
              engine::Color::white());
    ui::label(world, "Claimed", ui::of(claimed), Layout::centred({0, -32}, {180, 36}), "CLAIMED", 24,
              engine::Color::white());
    // The claimed panel and the current mark both start switched off, so a new cell shows neither
    // state until its controller's fields are used to turn one on.
    claimed->gameObject().setActive(false);
    day->claimedPanel = &claimed->gameObject();
    day->currentMark = buildFrame(world, ui::of(cell), "currentMark", palette::kAccent);
    day->currentMark->setActive(false);
    return day;
}

}  // namespace

// The returned view has one item control for each entry of the table, in table order, so index i
// of environmentItemControls belongs to environments[i]. An empty table gives an empty list and
// still a working close button.
EnvironmentViewController* buildEnvironmentView(engine::World& world, engine::Transform* parent,
                                                const std::vector<EnvironmentData>& environments) {
    engine::RectTransform* root = subViewRoot(world, "EnvironmentViewController", parent);
    auto* view = root->gameObject().addComponent<EnvironmentViewController>();
    ui::image(world, "Dim", ui::of(root), Layout::stretch(), palette::kDim);
    ui::label(world, "Title", ui::of(root), Layout::top({0, -150}, {700, 90}), "CHOOSE A PLACE", 60,
              palette::kAccent);

    // At 640 high the window leaves 20 above and below the 600 high items.
    engine::RectTransform* scroll =
        ui::rect(world, "scrollViewTrans", ui::of(root), Layout::centred({0, 20}, {720, 640}));
    // The list is collapsed by scale while staying active, so activating the root alone brings up
    // the dim, the title and the back button. The list appears only once its scale is raised
    // through scrollViewTrans.
    scroll->setLocalScale({0, 0, 0});
    view->scrollViewTrans = scroll;
    // A raycast target across the whole list, so that a press between two items still drags it.
    ui::image(world, "DragArea", ui::of(scroll), Layout::stretch(), {0, 0, 0, 0});
    // Built after the drag area, so that the items come later among the siblings than the
    // transparent image. The items go under list->content, not under the window itself.
    engine::ScrollRect* list = buildCardList(world, *scroll, kItemSize, kItemGap);
    for (const EnvironmentData& environment : environments)
        view->environmentItemControls.push_back(buildItem(world, ui::of(list->content), environment));

    ui::button(world, "CloseEnvironmentViewBtn", ui::of(root), Layout::bottom({0, 160}, {320, 100}),
               palette::kMuted, "BACK", 44, [view] { view->CloseEnvironmentViewBtn(); });
    return view;
}

// Only the number of days is needed here: the coin amounts are not known to the builder and are
// left to the text fields it stores.
DailyRewardViewController* buildDailyRewardView(engine::World& world, engine::Transform* parent,
                                                std::size_t days) {
    engine::RectTransform* root = subViewRoot(world, "DailyRewardViewController", parent);
    auto* view = root->gameObject().addComponent<DailyRewardViewController>();
    // Has its own active flag besides the root's, so the dimming stays off when the root is
    // activated and must be turned on through blackPanel.
    engine::Image* black = ui::image(world, "blackPanel", ui::of(root), Layout::stretch(), palette::kDim);
    black->gameObject().setActive(false);
    view->blackPanel = &black->gameObject();
    // Starts at the controller's own hidden x, so the builder and whatever moves the panel share
    // one constant. Everything below is parented to this panel and travels with it.
    engine::Image* panel =
        ui::image(world, "dailyRewardPanelTrans", ui::of(root),
                  Layout::centred({DailyRewardViewController::kHiddenX, 0}, {660, 1000}), palette::kBar);
    view->dailyRewardPanelTrans = rectOf(panel);
    ui::label(world, "Title", ui::of(panel), Layout::top({-20, -30}, {520, 80}), "DAILY REWARD", 50,
              palette::kAccent);
    // Both anchors and the pivot are the top right corner, so the offset of -16, -16 is the inset
    // of the button from that corner.
    ui::button(world, "CloseBtn", ui::of(panel), {{1, 1}, {1, 1}, {1, 1}, {-16, -16}, {80, 80}},
               palette::kMuted, "X", 44, [view] { view->CloseBtn(); });
    for (std::size_t i = 0; i < days; ++i)
        view->dailyRewardItemControls.push_back(buildDayCell(world, ui::of(panel), i));

    view->nextRewardTitleTxt =
        ui::label(world, "nextRewardTitleTxt", ui::of(panel), Layout::centred({0, -250}, {560, 44}),
                  "TODAY'S REWARD", 32, engine::Color::white());
    engine::Transform* next =
        ui::row(world, "NextRewardRow", ui::of(panel), Layout::centred({0, -312}, {600, 60}),
                engine::RowLayout::Alignment::Centre);
    view->nextRewardCoinTxt = ui::iconAndNumber(world, next, "NextRewardCoin", 50, palette::kCoin,
                                                "nextRewardCoinTxt", 44, palette::kCoin);
    // The button is made without a caption and gets a separate label, because the controller needs
    // a pointer to that text. At x = -155 and 155, two buttons 290 wide leave 20 between them and
    // end at -300 and 300.
    view->claimBtn = ui::button(world, "claimBtn", ui::of(panel), Layout::centred({-155, -412}, {290, 110}),
                                palette::kGo, "", 0, [view] { view->ClaimBtn(); });
    view->claimTxt = ui::label(world, "claimTxt", ui::of(view->claimBtn), Layout::stretch(), "CLAIM", 44,
                               engine::Color::white());
    engine::Button* freeCoins =
        ui::button(world, "freeCoinsBtn", ui::of(panel), Layout::centred({155, -412}, {290, 110}),
                   palette::kAccentDark, "FREE COINS", 36, [view] { view->FreeCoinsBtn(); });
    view->freeCoinsBtn = &freeCoins->gameObject();
    return view;
}

}  // namespace scenes

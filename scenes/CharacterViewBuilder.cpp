#include "scenes/CharacterViewBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/CardList.h"
#include "scenes/GunPictures.h"
#include "scenes/Layers.h"
#include "scenes/Palette.h"
#include "scenes/UiBuilder.h"
#include "screens/character/CharacterItemController.h"
#include "screens/character/CharacterViewController.h"

using engine::Vec2;
using ui::Layout;

namespace scenes {

namespace {

constexpr Vec2 kItemCell{200.0f, 200.0f};
constexpr float kItemSpacing = 40.0f;
constexpr engine::Color kVeil{0.02f, 0.03f, 0.08f, 0.72f};
constexpr engine::Color kItemFace{0.1f, 0.12f, 0.22f, 1.0f};

// What an item shows when its gun has no picture: nothing over the item's face.
std::shared_ptr<engine::Sprite> blankPicture() {
    static const auto blank = std::make_shared<engine::Sprite>(
        "NoPicture",
        std::make_shared<engine::Texture>("NoPicture", 1, 1, std::vector<std::uint8_t>{255, 255, 255, 0}));
    return blank;
}

// A padlock drawn on the veil: a body and a shackle of three bars.
void buildPadlock(engine::World& world, engine::Transform* veil) {
    engine::Transform* lock = ui::of(ui::rect(world, "Padlock", veil, Layout::centred({0, -6}, {80, 100})));
    ui::image(world, "ShackleLeft", lock, Layout::centred({-20, 22}, {12, 44}), palette::kAccent);
    ui::image(world, "ShackleRight", lock, Layout::centred({20, 22}, {12, 44}), palette::kAccent);
    ui::image(world, "ShackleTop", lock, Layout::centred({0, 42}, {52, 12}), palette::kAccent);
    engine::Image* body =
        ui::image(world, "Body", lock, Layout::centred({0, -14}, {74, 56}), palette::kAccent);
    ui::image(world, "Keyhole", ui::of(body), Layout::centred({0, 2}, {16, 16}), palette::kBackdrop);
}

// One list item. The veil comes first: beneath the ring and the picture while the gun is owned,
// moved last (over them) while it is locked. Presses anywhere on the item reach its button.
void buildItem(engine::GameObject& root, const std::shared_ptr<GunPictures>& pictures) {
    engine::World& world = root.world();
    root.setLayer(layers::kUi);
    root.addComponent<engine::RectTransform>()->setSizeDelta(kItemCell);
    root.addComponent<engine::Image>()->setColor(engine::Color::clear());  // catches presses in the corners
    auto* item = root.addComponent<CharacterItemController>();
    root.addComponent<engine::Button>()->onClick.push_back([item] { item->OnClick(); });
    item->loadPicture = [pictures](const std::string& name) { return pictures->picture(name); };

    engine::Image* veil = ui::image(world, "blackPanelTrans", &root.transform(), Layout::stretch(), kVeil);
    item->blackPanelTrans = veil->rectTransform();
    buildPadlock(world, ui::of(veil));
    item->characterItemRoundImg = ui::image(world, "characterItemRoundImg", &root.transform(),
                                            Layout::stretch(), CharacterItemController::kSelectedRing);
    ui::image(world, "Face", ui::of(item->characterItemRoundImg), Layout::centred({0, 0}, {176, 176}),
              kItemFace);
    item->characterImg = ui::image(world, "characterImg", &root.transform(),
                                   Layout::centred({0, 0}, {164, 164}), engine::Color::white());
    item->characterImg->setSprite(blankPicture());
}

void buildList(engine::World& world, engine::Transform* parent, CharacterViewController* view) {
    engine::Image* band = ui::image(world, "characterItemScroll", parent,
                                    Layout::centred({0, -230}, {720, 250}), palette::kBar);
    // The item in the middle of the band sits in the viewport: the content's place 0 shows item 0 there.
    engine::ScrollRect* scroll = buildCardList(world, *band->rectTransform(), kItemCell, kItemSpacing);
    view->characterItemScroll = scroll;

    auto pictures = std::make_shared<GunPictures>();
    view->characterItemTemplate = world.createTemplate(
        "characterItemTemplate", [pictures](engine::GameObject& root) { buildItem(root, pictures); }, parent);
}

void buildTopBar(engine::World& world, engine::Transform* parent, CharacterViewController* view) {
    engine::Image* bar =
        ui::image(world, "topBarTrans", parent,
                  Layout::top({0, CharacterViewController::kTopBarHiddenY}, {720, 150}), palette::kBar);
    view->topBarTrans = bar->rectTransform();
    ui::button(world, "backBtn", ui::of(bar), Layout::centred({-255, -5}, {170, 90}), palette::kMuted, "BACK",
               36, [view] { view->BackBtn(); });
    ui::label(world, "Title", ui::of(bar), Layout::centred({0, -5}, {260, 90}), "GUNS", 56, palette::kAccent);
    engine::Transform* coins =
        ui::row(world, "CoinRow", ui::of(bar), {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, -5}, {200, 70}},
                engine::RowLayout::Alignment::Right);
    view->totalCoinsTxt = ui::iconAndNumber(world, coins, "TotalCoinIcon", 54, palette::kCoin,
                                            "totalCoinsTxt", 40, engine::Color::white());
}

// In `parent`, a row of a word and the price beside its coin; answers the price's label.
engine::Text* wordAndPrice(engine::World& world, engine::Transform* parent, const std::string& rowName,
                           const std::string& wordName, const std::string& word, engine::Color wordColor,
                           const std::string& priceName, engine::Color priceColor) {
    engine::Transform* row =
        ui::row(world, rowName, parent, Layout::stretch(), engine::RowLayout::Alignment::Centre);
    ui::label(world, wordName, row, Layout::centred({0, 0}, {0, 90}), word, 40, wordColor);
    return ui::iconAndNumber(world, row, "PriceCoinIcon", 44, palette::kCoin, priceName, 40, priceColor);
}

void buildButtons(engine::World& world, engine::Transform* parent, CharacterViewController* view) {
    // Wide enough for the dearest gun's four digits beside "UNLOCK" or "PRICE", with a margin.
    const Layout place = Layout::centred({0, -445}, {440, 120});
    engine::Button* unlock = ui::button(world, "unlockBtn", parent, place, palette::kAccentDark, "", 0,
                                        [view] { view->UnlockBtn(); });
    view->unlockBtn = &unlock->gameObject();
    view->unlockPriceTxt = wordAndPrice(world, ui::of(unlock), "CaptionRow", "UnlockTxt", "UNLOCK",
                                        engine::Color::white(), "unlockPriceTxt", engine::Color::white());
    engine::Button* select = ui::button(world, "selectBtn", parent, place, palette::kGo, "SELECT", 50,
                                        [view] { view->SelectBtn(); });
    view->selectBtn = &select->gameObject();
    // Not a button: a dark plate with the price, so that it does not read as one that can be pressed.
    engine::Image* plate = ui::image(world, "priceLabel", parent, place, palette::kLockVeil);
    view->priceLabelTxt = wordAndPrice(world, ui::of(plate), "PriceRow", "PriceTitle", "PRICE",
                                       palette::kHintText, "priceLabelTxt", palette::kCoin);
    plate->gameObject().setActive(false);
    view->priceLabel = &plate->gameObject();
}

}  // namespace

CharacterViewController* buildCharacterView(engine::World& world, engine::Transform* parent) {
    engine::RectTransform* root = ui::rect(world, "CharacterViewController", parent, Layout::stretch());
    root->gameObject().setActive(false);
    auto* view = root->gameObject().addComponent<CharacterViewController>();
    buildTopBar(world, ui::of(root), view);
    view->characterNameTxt = ui::label(world, "characterNameTxt", ui::of(root),
                                       Layout::centred({0, 400}, {640, 90}), "", 56, engine::Color::white());
    buildList(world, ui::of(root), view);
    buildButtons(world, ui::of(root), view);
    return view;
}

}  // namespace scenes

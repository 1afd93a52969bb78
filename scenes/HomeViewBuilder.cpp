/*
 * Builds the home screen's element tree under one inactive root and wires it to a single
 * controller. Each helper creates elements at their waiting place, either beyond a screen edge or
 * scaled to zero, and stores their rectangles in the controller's fields, through which they can
 * be brought into view. Presses go the other way: each button's callback holds a plain pointer to
 * the controller and calls one of its methods, so the controller must outlive the buttons. The
 * controller is therefore added to the root before the elements are made.
 */
#include "scenes/HomeViewBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Palette.h"
#include "scenes/UiBuilder.h"
#include "screens/home/HomeViewController.h"

#include <functional>

using engine::Vec2;
using ui::Layout;

namespace scenes {

namespace {

constexpr auto kRight = engine::RowLayout::Alignment::Right;
constexpr float kFoldOutWidth = 140.0f;
constexpr float kRowHeight = 110.0f;
// The rows are 130 apart, so buttons 110 high leave 20 between them. foldOut indexes this array
// without a check, so a row has to be 0 to 3, and row 0 is the highest.
constexpr float kRowY[] = {730.0f, 600.0f, 470.0f, 340.0f};  // the fold-out rows from the bottom, row 1 first

engine::RectTransform* rectOf(engine::Component* element) {
    return element->gameObject().getComponent<engine::RectTransform>();
}

// Sets the scale to zero at the element's final position and returns the rectangle, so that the
// result can go straight into a controller field. The element stays active; raising its scale is
// enough to show it.
engine::RectTransform* scaledToNothing(engine::Component* element) {
    engine::RectTransform* r = rectOf(element);
    r->setLocalScale({0, 0, 0});
    return r;
}

// The bar is raised by 100, its own height, above the top of its parent, which puts it outside the
// screen. The texts are its children, so moving topBarTrans brings them along.
void buildTopBar(engine::World& world, engine::Transform* parent, HomeViewController& view) {
    engine::Image* bar =
        ui::image(world, "topBarTrans", parent, Layout::top({0, 100}, {720, 100}), palette::kBar);
    view.topBarTrans = rectOf(bar);
    // Anchored to the bar's left end with an inset of 32, mirrored by the coin row on the right.
    // The widths are tight: 32 + 360 + 290 + 32 = 714 of the bar's 720, so widening either one
    // makes them overlap.
    view.currentLevelTxt = ui::label(world, "currentLevelTxt", ui::of(bar),
                                     {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {32, 0}, {360, 70}}, "LEVEL: 1", 44,
                                     engine::Color::white(), engine::TextAlignment::MiddleLeft);
    // Aligned to the right, so the icon and the number stay against the right margin however many
    // digits there are.
    engine::Transform* coins = ui::row(world, "CoinRow", ui::of(bar),
                                       {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-32, 0}, {290, 70}}, kRight);
    view.totalCoinsTxt = ui::iconAndNumber(world, coins, "CoinIcon", 52, palette::kCoin, "totalCoinsTxt", 44,
                                           engine::Color::white());
}

// The offset of -200 puts the 110 high button below the bottom edge. The callers use x = -230, 0
// and 230, which leaves 30 between buttons 200 wide.
engine::RectTransform* bottomButton(engine::World& world, engine::Transform* parent, const char* name,
                                    float x, engine::Color color, const char* caption,
                                    std::function<void()> onClick) {
    return rectOf(ui::button(world, name, parent, Layout::bottom({x, -200}, {200, 110}), color, caption, 30,
                             std::move(onClick)));
}

// A fold-out button waits folded in beyond the screen's left (or right) edge and slides out to it.
Layout foldOut(bool left, int row) {
    // One value serves as both anchors and as the pivot, so the right side mirrors the left. An
    // offset of 150 is 10 more than the width: a left button spans -150 to -10, wholly outside the
    // edge, and an offset of 0 would set it flush with the edge. A wider button needs a larger
    // offset.
    const float edge = left ? 0.0f : 1.0f;
    return {
        {edge, 0}, {edge, 0}, {edge, 0}, {left ? -150.0f : 150.0f, kRowY[row]}, {kFoldOutWidth, kRowHeight}};
}

engine::RectTransform* foldOutButton(engine::World& world, engine::Transform* parent, const char* name,
                                     bool left, int row, engine::Color color, const char* caption,
                                     std::function<void()> onClick) {
    return rectOf(
        ui::button(world, name, parent, foldOut(left, row), color, caption, 26, std::move(onClick)));
}

// One look of a switch: its name over its state, on a green or grey button.
engine::GameObject* switchLook(engine::World& world, engine::Transform* parent, const char* name,
                               const char* title, bool on, std::function<void()> onClick) {
    // The look fills its holder, so the "on" and "off" looks of a switch lie exactly on top of
    // each other. Neither is switched off here, which leaves it to the controller to show just the
    // one that matches the setting.
    engine::Button* b = ui::button(world, name, parent, Layout::stretch(),
                                   on ? palette::kGo : palette::kMuted, "", 0, std::move(onClick));
    ui::label(world, "Title", ui::of(b), Layout::centred({0, 18}, {kFoldOutWidth, 40}), title, 24,
              engine::Color::white());
    ui::label(world, "State", ui::of(b), Layout::centred({0, -22}, {kFoldOutWidth, 40}), on ? "ON" : "OFF",
              28, engine::Color::white());
    return &b->gameObject();
}

// The left side uses rows 0 to 3 and the right side rows 0 to 2. The rectangles stored in the view
// are those of whole entries, so each can slide on its own.
void buildFoldOut(engine::World& world, engine::Transform* parent, HomeViewController& view) {
    // The callbacks copy this pointer, so they do not depend on anything local to this function
    // once it has returned.
    HomeViewController* v = &view;
    view.rateAppBtnTrans = foldOutButton(world, parent, "rateAppBtnTrans", true, 0, palette::kAccentDark,
                                         "RATE", [v] { v->RateAppBtn(); });
    // A bare rectangle holds both looks, so sliding soundButtonsTrans moves the pair together
    // whichever one is showing. Both looks call the same toggle, since a press means "change it"
    // in either state. Music and vibration are built the same way.
    view.soundButtonsTrans = ui::rect(world, "soundButtonsTrans", parent, foldOut(true, 1));
    view.soundOnBtn = switchLook(world, ui::of(view.soundButtonsTrans), "soundOnBtn", "SOUND", true,
                                 [v] { v->ToggleSound(); });
    view.soundOffBtn = switchLook(world, ui::of(view.soundButtonsTrans), "soundOffBtn", "SOUND", false,
                                  [v] { v->ToggleSound(); });
    view.musicButtonsTrans = ui::rect(world, "musicButtonsTrans", parent, foldOut(true, 2));
    view.musicOnBtn = switchLook(world, ui::of(view.musicButtonsTrans), "musicOnBtn", "MUSIC", true,
                                 [v] { v->ToggleMusic(); });
    view.musicOffBtn = switchLook(world, ui::of(view.musicButtonsTrans), "musicOffBtn", "MUSIC", false,
                                  [v] { v->ToggleMusic(); });
    view.vibrationButtonsTrans = ui::rect(world, "vibrationButtonsTrans", parent, foldOut(true, 3));
    view.vibrationOnBtn = switchLook(world, ui::of(view.vibrationButtonsTrans), "vibrationOnBtn", "VIBRATE",
                                     true, [v] { v->ToggleVibration(); });
    view.vibrationOffBtn = switchLook(world, ui::of(view.vibrationButtonsTrans), "vibrationOffBtn", "VIBRATE",
                                      false, [v] { v->ToggleVibration(); });
    // From here on the buttons wait beyond the right edge, with row numbers starting again at 0.
    view.nativeShareBtnTrans = foldOutButton(world, parent, "nativeShareBtnTrans", false, 0, palette::kShare,
                                             "SHARE", [v] { v->NativeShareBtn(); });
    view.facebookShareBtnTrans = foldOutButton(world, parent, "facebookShareBtnTrans", false, 1,
                                               palette::kShare, "POST", [v] { v->FacebookShareBtn(); });
    view.leaderboardBtnTrans = foldOutButton(world, parent, "leaderboardBtnTrans", false, 2,
                                             palette::kAccentDark, "RANKS", [v] { v->LeaderboardBtn(); });
}

}  // namespace

// Returns the controller with its root still inactive. The caller has to activate the root and
// bring the elements in from their waiting places.
HomeViewController* buildHomeView(engine::World& world, engine::Transform* parent) {
    engine::RectTransform* root = ui::rect(world, "HomeViewController", parent, Layout::stretch());
    root->gameObject().setActive(false);
    auto* view = root->gameObject().addComponent<HomeViewController>();
    HomeViewController* v = view;
    engine::Transform* at = ui::of(root);
    buildTopBar(world, at, *view);
    // The title and the play button wait in place at scale zero, unlike the bars and side buttons,
    // which wait outside the screen. They need scaling up, not moving.
    view->gameNameTrans =
        scaledToNothing(ui::label(world, "gameNameTrans", at, Layout::centred({0, 400}, {700, 150}),
                                  "SPINSHOT", 112, palette::kAccent));
    view->playButtonTrans =
        scaledToNothing(ui::button(world, "playButtonTrans", at, Layout::centred({0, -300}, {400, 140}),
                                   palette::kGo, "PLAY", 64, [v] { v->PlayBtn(); }));
    view->rewardBtnTrans = bottomButton(world, at, "rewardBtnTrans", -230, palette::kAccentDark, "DAILY",
                                        [v] { v->RewardBtn(); });
    view->characterBtnTrans =
        bottomButton(world, at, "characterBtnTrans", 0, palette::kBar, "GUNS", [v] { v->CharacterBtn(); });
    view->settingBtnTrans =
        bottomButton(world, at, "settingBtnTrans", 230, palette::kBar, "SETTINGS", [v] { v->SettingBtn(); });
    // Uses the same parent as the rows above, so the fold-out buttons are the last siblings under
    // the root.
    buildFoldOut(world, at, *view);
    return view;
}

}  // namespace scenes

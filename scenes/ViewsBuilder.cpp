/*
 * Builds the tree of game views under one canvas and wires it up: each builder creates a view's
 * root, adds its controller, creates the widgets below it and stores the ones the controller needs
 * in its fields. Button presses go back to the controllers through lambdas that hold a plain
 * pointer to them. Many widgets are built in a starting state, off the edge, scaled to zero,
 * transparent or inactive, and stay so until something moves or shows them. The in-game view nests
 * four such views, and its pause button hangs on a bar that the playing view's builder creates.
 */
#include "scenes/ViewsBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/CharacterViewBuilder.h"
#include "scenes/HomeViewBuilder.h"
#include "scenes/Palette.h"
#include "scenes/UiBuilder.h"
#include "screens/flow/LoadingViewController.h"
#include "screens/flow/ViewManager.h"
#include "screens/home/HomeViewController.h"
#include "screens/ingame/CollectedCoinsCounter.h"
#include "screens/ingame/EndGameViewController.h"
#include "screens/ingame/IngameViewController.h"
#include "screens/ingame/PauseViewController.h"
#include "screens/ingame/PlayingViewController.h"
#include "screens/ingame/ReviveViewController.h"

#include <string>

using engine::Vec2;
using ui::Layout;

namespace scenes {

namespace {

// Makes a view's root, filling its parent and switched off before the controller is added to it.
// The views nested in the in-game view are switched off one by one in this way, so activating the
// in-game root leaves their own flags off.
engine::GameObject* viewRoot(engine::World& world, const char* name, engine::Transform* parent) {
    engine::RectTransform* r = ui::rect(world, name, parent, Layout::stretch());
    r->gameObject().setActive(false);
    return &r->gameObject();
}

LoadingViewController* buildLoadingView(engine::World& world, engine::Transform* parent) {
    engine::GameObject* root = viewRoot(world, "LoadingViewController", parent);
    auto* view = root->addComponent<LoadingViewController>();
    // Translucent, so that the loading scene's background picture of the chosen environment shows.
    ui::image(world, "Backdrop", &root->transform(), Layout::stretch(), palette::kLoadingVeil);
    ui::label(world, "Title", &root->transform(), Layout::centred({0, 220}, {640, 140}), "SPINSHOT", 96,
              palette::kAccent);
    view->loadingTxt =
        ui::label(world, "loadingTxt", &root->transform(), Layout::centred({0, -120}, {500, 70}), "LOADING.",
                  44, engine::Color::white());
    engine::Image* track = ui::image(world, "SliderTrack", &root->transform(),
                                     Layout::centred({0, -220}, {520, 34}), palette::kTrack);
    // The fill is a child stretched over the track, so its fill amount is a share of the track's
    // width: 0.5 covers 260 of the 520 units.
    view->loadingSliderImg =
        ui::image(world, "loadingSliderImg", ui::of(track), Layout::stretch(), palette::kAccent);
    view->loadingSliderImg->setFillMethod(engine::Image::FillMethod::Horizontal);
    view->loadingSliderImg->setFillAmount(0.0f);
    return view;
}

// One half of the first level's hint: the half of the screen to tap and the way it turns the gun.
void buildSideHint(engine::World& world, engine::Transform* parent, float anchorX, const char* name,
                   const char* turn, const char* caption) {
    // The anchors span half the parent's width along its lower edge, and the size delta takes 30
    // off that span: 720 wide gives 360 - 30 = 330, with a margin of 15 on each side. The lower
    // edge at 262 clears the bullet panel, which reaches from 150 to 240.
    const Layout half{{anchorX, 0.0f}, {anchorX + 0.5f, 0.0f}, {0.5f, 0.0f}, {0, 262}, {-30, 180}};
    engine::Image* side = ui::image(world, name, parent, half, palette::kHint);
    ui::label(world, "Turn", ui::of(side), Layout::top({0, -4}, {300, 110}), turn, 90,
              engine::Color::white());
    ui::label(world, "Caption", ui::of(side), Layout::bottom({0, 12}, {320, 56}), caption, 32,
              engine::Color::white());
}

// Both halves hang on one stretched holder, so their anchors split the whole view and the
// controller shows or hides them together through a single pointer.
void buildSidesHint(engine::World& world, engine::Transform* parent, PlayingViewController* view) {
    engine::RectTransform* hint = ui::rect(world, "sidesHint", parent, Layout::stretch());
    // The two characters are the anticlockwise and the clockwise open circle arrows of Unicode.
    // They are drawn as label text, so the font in use needs both glyphs.
    buildSideHint(world, &hint->transform(), 0.0f, "LeftSide", "\u21BA", "TAP LEFT");
    buildSideHint(world, &hint->transform(), 0.5f, "RightSide", "\u21BB", "TAP RIGHT");
    hint->gameObject().setActive(false);
    view->sidesHint = &hint->gameObject();
}

// Under the top bar's right end, sliding in with it; the "+1" labels fly over the whole view.
void buildCollectedCoinsCounter(engine::World& world, engine::Transform* topBar, engine::Transform* view) {
    // Anchored at the bar's lower right corner and hung by its own upper right corner: its right
    // edge lies 14 units in from the bar's end and its top 12 below the bar. As a child of the bar
    // it moves with it.
    const Layout underTheBar{{1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {-14, -12}, {150, 64}};
    engine::Image* pill = ui::image(world, "levelCoinsCounter", topBar, underTheBar, palette::kBar);
    pill->gameObject().addComponent<engine::RowLayout>();  // the coin and its count, a gap apart
    auto* counter = pill->gameObject().addComponent<CollectedCoinsCounter>();
    counter->collectedCoinsTxt = ui::iconAndNumber(world, ui::of(pill), "CoinIcon", 40, palette::kCoin,
                                                   "levelCoinsTxt", 38, engine::Color::white());
    // This must follow the iconAndNumber call, since the pill has no children before it and front
    // needs at least one. Creating anything in the pill ahead of the icon would hand the counter
    // the wrong transform.
    const engine::Transform* icon = ui::of(pill)->children().front();  // the row's first: its coin
    counter->coinIconTrans = icon->gameObject().getComponent<engine::RectTransform>();
    constexpr int kGainLabels = 4;  // coins of one shot in flight at once, at most
    for (int i = 0; i < kGainLabels; ++i) {
        // The labels are made up front and switched off, as children of the view and not of the
        // bar, so the bar's movement does not carry them along. Raising kGainLabels is enough to
        // add more, as the counter receives them as a list.
        engine::Text* gain = ui::label(world, "CoinGain" + std::to_string(i), view,
                                       Layout::centred({0, 0}, {120, 64}), "+1", 44, palette::kCoin);
        gain->gameObject().setActive(false);
        counter->gainLabels.push_back(gain->gameObject().getComponent<engine::RectTransform>());
    }
}

PlayingViewController* buildPlayingView(engine::World& world, engine::Transform* parent) {
    engine::GameObject* root = viewRoot(world, "PlayingViewController", parent);
    auto* view = root->addComponent<PlayingViewController>();
    engine::Image* bar =
        ui::image(world, "topBarTrans", &root->transform(), Layout::top({0, 100}, {720, 170}), palette::kBar);
    // This pointer is also used while building: buildIngameView hangs the pause button on the bar
    // through it.
    view->topBarTrans = bar->gameObject().getComponent<engine::RectTransform>();
    view->currentLevelTxt = ui::label(world, "currentLevelTxt", ui::of(bar), Layout::top({0, -20}, {600, 70}),
                                      "LEVEL: 1", 48, engine::Color::white());
    engine::Image* track =
        ui::image(world, "ProgressTrack", ui::of(bar), Layout::top({0, -108}, {560, 30}), palette::kTrack);
    view->levelProgressFilterImg =
        ui::image(world, "levelProgressFilterImg", ui::of(track), Layout::stretch(), palette::kProgress);
    view->levelProgressFilterImg->setFillMethod(engine::Image::FillMethod::Horizontal);
    view->levelProgressFilterImg->setFillAmount(0.0f);
    buildCollectedCoinsCounter(world, ui::of(bar), &root->transform());

    // With anchor and pivot at the lower left corner, x = -150 and a width of 150 put the panel's
    // right edge exactly on the view's left edge, so it starts just out of sight. Changing the
    // width alone would leave part of it showing or a gap.
    Layout panel{{0, 0}, {0, 0}, {0, 0}, {-150, 150}, {150, 90}};  // clear of a bottom banner
    engine::Image* bullets = ui::image(world, "bulletViewTrans", &root->transform(), panel, palette::kBar);
    view->bulletViewTrans = bullets->gameObject().getComponent<engine::RectTransform>();
    // Offsets are from the panel's centre: the icon spans -51 to -29 and the number's box -23 to
    // 67, which leaves 6 units between them inside the panel's -75 to 75.
    ui::image(world, "BulletIcon", ui::of(bullets), Layout::centred({-40, 0}, {22, 56}), palette::kBullet);
    view->bulletNumberTxt = ui::label(world, "bulletNumberTxt", ui::of(bullets),
                                      Layout::centred({22, 0}, {90, 70}), "0", 44, engine::Color::white());
    buildSidesHint(world, &root->transform(), view);
    return view;
}

// Shrinks an element to nothing and returns its RectTransform, for a controller to scale up later.
// The object stays active, and its children shrink with it. It expects an element made by the ui
// helpers, because the RectTransform is used without a check.
engine::RectTransform* scaledFromZero(engine::Component* element) {
    auto* r = element->gameObject().getComponent<engine::RectTransform>();
    r->setLocalScale({0, 0, 0});
    return r;
}

ReviveViewController* buildReviveView(engine::World& world, engine::Transform* parent) {
    engine::GameObject* root = viewRoot(world, "ReviveViewController", parent);
    auto* view = root->addComponent<ReviveViewController>();
    ui::image(world, "Dim", &root->transform(), Layout::stretch(), palette::kDim);
    // The ring and the count are children of this holder, so scaling the holder alone brings up
    // the whole dial. The "5" is only the text it is built with.
    engine::Image* dialHolder = ui::image(world, "reviveSliderViewTrans", &root->transform(),
                                          Layout::centred({0, 170}, {300, 300}), palette::kTrack);
    view->reviveSliderViewTrans = scaledFromZero(dialHolder);
    view->reviveSliderImg =
        ui::image(world, "reviveSliderImg", ui::of(dialHolder), Layout::stretch(), palette::kProgress);
    view->reviveSliderImg->setFillMethod(engine::Image::FillMethod::Radial360);
    view->reviveCountTxt = ui::label(world, "reviveCountTxt", ui::of(dialHolder), Layout::stretch(), "5", 120,
                                     engine::Color::white());
    // The lambda keeps a plain pointer to the controller. The button lies below the object that
    // carries that controller, so both belong to one tree; a button placed outside it could
    // outlive the pointer.
    engine::Button* revive =
        ui::button(world, "reviveBtnTrans", &root->transform(), Layout::centred({0, -110}, {380, 120}),
                   palette::kGo, "REVIVE", 52, [view] { view->ReviveBtn(); });
    view->reviveBtnTrans = scaledFromZero(revive);
    engine::Button* close = ui::button(world, "closeReviveViewBtnTrans", &root->transform(),
                                       Layout::centred({0, -270}, {300, 90}), palette::kMuted, "NO, THANKS",
                                       36, [view] { view->CloseReviveViewBtn(); });
    view->closeReviveViewBtnTrans = scaledFromZero(close);
    return view;
}

// A button of the end view's bottom line, built out of sight: its lower edge is at -200 and it is
// 110 tall, so its top is 90 units below the view's lower edge. The callers use x = -220, 0 and
// 220, which leaves 40 between buttons 180 wide.
engine::RectTransform* bottomButton(engine::World& world, engine::Transform* parent, const char* name,
                                    float x, const char* caption, std::function<void()> onClick) {
    engine::Button* b = ui::button(world, name, parent, Layout::bottom({x, -200}, {180, 110}), palette::kBar,
                                   caption, 30, std::move(onClick));
    return b->gameObject().getComponent<engine::RectTransform>();
}

void buildMidBar(engine::World& world, engine::Transform* parent, EndGameViewController* view) {
    engine::Image* mid =
        ui::image(world, "midBarCanvasGroup", parent, Layout::centred({0, 40}, {600, 280}), palette::kBar);
    // The group's alpha covers the panel together with its title, coins and buttons, so one value
    // fades them all. It starts at 0, so the panel is invisible though its object is active.
    view->midBarCanvasGroup = mid->gameObject().addComponent<engine::CanvasGroup>();
    view->midBarCanvasGroup->setAlpha(0.0f);
    ui::label(world, "CollectedTitle", ui::of(mid), Layout::top({0, -14}, {560, 50}), "COLLECTED", 34,
              palette::kAccent);
    engine::Transform* coins =
        ui::row(world, "CollectedRow", ui::of(mid), Layout::centred({0, 30}, {560, 80}),
                engine::RowLayout::Alignment::Centre);
    view->collectedCoinsTxt = ui::iconAndNumber(world, coins, "CoinIcon", 60, palette::kCoin,
                                                "collectedCoinsTxt", 60, engine::Color::white());
    // Two buttons 250 wide at -140 and 140 span -265 to -15 and 15 to 265, which leaves 30 between
    // them and 35 to each side of the 600 unit panel.
    ui::button(world, "ClaimBtn", ui::of(mid), Layout::centred({-140, -80}, {250, 90}), palette::kGo, "CLAIM",
               40, [view] { view->ClaimBtn(); });
    engine::Button* twice =
        ui::button(world, "doubleCoinsBtn", ui::of(mid), Layout::centred({140, -80}, {250, 90}),
                   palette::kAccentDark, "x2 VIDEO", 36, [view] { view->DoubleCoinsBtn(); });
    // The controller gets this button's game object, so it can be switched on or off apart from
    // the claim button, for which no pointer is kept.
    view->doubleCoinsBtn = &twice->gameObject();
}

EndGameViewController* buildEndGameView(engine::World& world, engine::Transform* parent) {
    engine::GameObject* root = viewRoot(world, "EndGameViewController", parent);
    auto* view = root->addComponent<EndGameViewController>();
    ui::image(world, "Dim", &root->transform(), Layout::stretch(), palette::kDim);
    // Raised by 200 while only 170 tall, the bar starts with its lower edge 30 units above the
    // view's upper edge.
    engine::Image* bar =
        ui::image(world, "topBarTrans", &root->transform(), Layout::top({0, 200}, {720, 170}), palette::kBar);
    view->topBarTrans = bar->gameObject().getComponent<engine::RectTransform>();
    view->nextLevelTxt =
        ui::label(world, "nextLevelTxt", ui::of(bar), Layout::top({-120, -50}, {420, 70}), "NEXT LEVEL: 1",
                  40, engine::Color::white(), engine::TextAlignment::MiddleLeft);
    // Anchored and hung by the upper right corner, 32 units in from the bar's end. Aligned right,
    // the icon and number keep to that end when the number gets longer, while the level text at
    // the other end is aligned left.
    engine::Transform* coins =
        ui::row(world, "CoinRow", ui::of(bar), {{1, 1}, {1, 1}, {1, 1}, {-32, -50}, {240, 70}},
                engine::RowLayout::Alignment::Right);
    view->totalCoinsTxt = ui::iconAndNumber(world, coins, "TotalCoinIcon", 54, palette::kCoin,
                                            "totalCoinsTxt", 40, engine::Color::white());
    view->levelResultTxt =
        ui::label(world, "levelResultTxt", &root->transform(), Layout::centred({0, 330}, {700, 120}),
                  "LEVEL COMPLETED !", 60, palette::kGo);
    // The returned transform is not needed here, since the controller holds the label itself.
    scaledFromZero(view->levelResultTxt);
    buildMidBar(world, &root->transform(), view);
    // The caption is left empty so that ui::button makes no label. The label is added below by
    // hand because the controller needs a pointer to it, and as a child of the button it scales up
    // from zero with it.
    engine::Button* play =
        ui::button(world, "playBtnTrans", &root->transform(), Layout::centred({0, -230}, {380, 130}),
                   palette::kGo, "", 0, [view] { view->PlayBtn(); });
    view->playBtnTrans = scaledFromZero(play);
    view->playTxt =
        ui::label(world, "playTxt", ui::of(play), Layout::stretch(), "CONTINUE", 54, engine::Color::white());
    view->shareBtnTrans =
        bottomButton(world, &root->transform(), "shareBtnTrans", -220, "SHARE", [view] { view->ShareBtn(); });
    view->characterBtnTrans = bottomButton(world, &root->transform(), "characterBtnTrans", 0, "GUNS",
                                           [view] { view->CharacterBtn(); });
    view->homeBtnTrans =
        bottomButton(world, &root->transform(), "homeBtnTrans", 220, "HOME", [view] { view->HomeBtn(); });
    return view;
}

// Drawn over every other in-game view; shown and hidden at once (the level's time stands still).
PauseViewController* buildPauseView(engine::World& world, engine::Transform* parent) {
    engine::GameObject* root = viewRoot(world, "PauseViewController", parent);
    auto* view = root->addComponent<PauseViewController>();
    ui::image(world, "Dim", &root->transform(), Layout::stretch(), palette::kDim);
    // Unlike the revive dial and buttons, nothing here is scaled down or moved off the edge, so
    // activating the root is enough to show the whole panel.
    engine::Image* panel = ui::image(world, "PausePanel", &root->transform(),
                                     Layout::centred({0, 40}, {520, 460}), palette::kBar);
    ui::label(world, "PausedTxt", ui::of(panel), Layout::top({0, -40}, {460, 90}), "PAUSED", 64,
              palette::kAccent);
    ui::button(world, "ResumeBtn", ui::of(panel), Layout::centred({0, 0}, {380, 110}), palette::kGo, "RESUME",
               48, [view] { view->ResumeBtn(); });
    ui::button(world, "PauseHomeBtn", ui::of(panel), Layout::centred({0, -150}, {380, 100}), palette::kMuted,
               "HOME", 44, [view] { view->HomeBtn(); });
    return view;
}

// The playing view has to be built before the pause button, which becomes a child of its top bar.
// The pause view is created last of the four, which places it over the others.
IngameViewController* buildIngameView(engine::World& world, engine::Transform* parent) {
    engine::GameObject* root = viewRoot(world, "IngameViewController", parent);
    auto* view = root->addComponent<IngameViewController>();
    view->playingViewControl = buildPlayingView(world, &root->transform());
    view->reviveViewControl = buildReviveView(world, &root->transform());
    view->endGameViewControl = buildEndGameView(world, &root->transform());
    view->pauseViewControl = buildPauseView(world, &root->transform());
    // Under the top bar's left end, opposite the coin count, sliding in with the bar.
    const Layout underTheBar{{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {14, -12}, {72, 64}};
    // The button lies on the playing view's bar and not in the pause view, whose root is switched
    // off while play goes on. A press goes to the in-game controller, while the pause controller
    // only receives the pointer to the button.
    view->pauseViewControl->pauseButton =
        ui::button(world, "pauseBtn", ui::of(view->playingViewControl->topBarTrans), underTheBar,
                   palette::kBar, "II", 36, [view] { view->PauseBtn(); });
    return view;
}

}  // namespace

// Creates the canvas as an object without a parent, at sorting order 10, and builds all four main
// views at once. The manager's fields are filled one after another, so they are complete only when
// this function returns. The order of the calls is also the order of the views under the canvas.
void buildViewManager(engine::World& world) {
    engine::GameObject* root = ui::canvas(world, "ViewManager", nullptr, 10);
    auto* manager = root->addComponent<ViewManager>();
    manager->homeViewControl = buildHomeView(world, &root->transform());
    manager->loadingViewControl = buildLoadingView(world, &root->transform());
    manager->ingameViewControl = buildIngameView(world, &root->transform());
    manager->characterViewControl = buildCharacterView(world, &root->transform());
}

}  // namespace scenes

/*
 * Builds the leaderboard screen as one inactive root with a backdrop, a title, a close button and
 * three panels: no connection, name entry and ranking. The panels share the same rectangle and all
 * start switched off, so the controller is expected to show one at a time. Each panel builder
 * creates its elements and writes them into the controller's fields, while its buttons call back
 * into that controller, which must live as long as they do. Ranking rows are not made here; the
 * view gets a row template and the content rectangle to fill.
 */
#include "scenes/LeaderboardViewBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/Palette.h"
#include "scenes/UiBuilder.h"
#include "screens/leaderboard/LeaderboardItemController.h"
#include "screens/leaderboard/LeaderboardViewController.h"

namespace scenes {

namespace {

using ui::Layout;

constexpr engine::Vec2 kRowSize{600.0f, 64.0f};
constexpr int kNameLimit = 16;  // characters: a longer name would not fit a row
constexpr const char* kNotListed = "NOT LISTED YET";

// Gives each panel the same place and size, and returns it as an object because showing or hiding
// it is done through its active flag.
engine::GameObject* panel(engine::World& world, const char* name, engine::Transform* parent) {
    engine::RectTransform* area = ui::rect(world, name, parent, Layout::centred({0, -40}, {640, 900}));
    area->gameObject().setActive(false);
    return &area->gameObject();
}

// The callback captures the reference to the controller, not a copy. This holds after the function
// returns because the controller is a component on the root, not a local of the caller.
void buildNoConnectionPanel(engine::World& world, engine::Transform* parent,
                            LeaderboardViewController& view) {
    view.noInternetConectionView = panel(world, "noInternetConectionView", parent);
    ui::label(world, "Message", &view.noInternetConectionView->transform(),
              Layout::centred({0, 60}, {640, 200}), "NO INTERNET CONNECTION", 40, engine::Color::white());
    ui::button(world, "RetryBtn", &view.noInternetConectionView->transform(),
               Layout::centred({0, -110}, {300, 100}), palette::kGo, "RETRY", 44,
               [&view] { view.RetryBtn(); });
}

// The typed text and the placeholder are two labels stretched over the same box, and the input
// field gets a pointer to each. Both have to be set for the field to know where to write and what
// to show while empty.
engine::InputField* nameField(engine::World& world, engine::Transform* parent) {
    engine::Image* box =
        ui::image(world, "usernameInputField", parent, Layout::centred({0, 140}, {520, 90}), palette::kTrack);
    auto* field = box->gameObject().addComponent<engine::InputField>();
    field->textComponent =
        ui::label(world, "Text", ui::of(box), Layout::stretch(), "", 40, engine::Color::white());
    field->placeholder =
        ui::label(world, "Placeholder", ui::of(box), Layout::stretch(), "TAP TO TYPE", 40, palette::kMuted);
    field->setCharacterLimit(kNameLimit);
    return field;
}

void buildNamePanel(engine::World& world, engine::Transform* parent, LeaderboardViewController& view) {
    view.setUsernameView = panel(world, "setUsernameView", parent);
    engine::Transform* area = &view.setUsernameView->transform();
    ui::label(world, "Prompt", area, Layout::centred({0, 260}, {600, 80}), "CHOOSE A USER NAME", 40,
              engine::Color::white());
    view.usernameInputField = nameField(world, area);
    // This is display text only. The field itself is given just the upper limit of 16 characters,
    // so a change to the accepted names means changing this wording too.
    ui::label(world, "NameRule", area, Layout::centred({0, 68}, {620, 44}),
              "AT LEAST 2: LETTERS, FULL STOPS, SPACES", 24, palette::kHintText);
    // Starts empty and so takes no visible space; the controller writes the message into it when
    // there is one to show.
    view.errorTxt = ui::label(world, "errorTxt", area, Layout::centred({0, 10}, {680, 60}), "", 28,
                              engine::Color{1.0f, 0.35f, 0.35f, 1.0f});
    ui::button(world, "ConfirmBtn", area, Layout::centred({0, -110}, {300, 100}), palette::kGo, "OK", 44,
               [&view] { view.ConfirmBtn(); });
}

// A row: a dark strip with "rank. name" on the left and "Level: n" on the right.
void buildRow(engine::GameObject& root) {
    engine::World& world = root.world();
    // The template's root arrives as a bare object, so its rectangle and image are added by hand
    // here, where elsewhere the ui helpers do it.
    auto* strip = root.addComponent<engine::RectTransform>();
    strip->setSizeDelta(kRowSize);
    auto* background = root.addComponent<engine::Image>();
    background->setColor(palette::kRow);
    auto* row = root.addComponent<LeaderboardItemController>();
    row->rowImg = background;
    // The name spans -290 to 70 and the level 90 to 290 in a row reaching from -300 to 300. That
    // leaves 20 between the two texts and 10 at each end.
    row->usernameTxt =
        ui::label(world, "usernameTxt", &root.transform(), Layout::centred({-110, 0}, {360, 60}), "", 30,
                  engine::Color::white(), engine::TextAlignment::MiddleLeft);
    row->levelTxt = ui::label(world, "levelTxt", &root.transform(), Layout::centred({190, 0}, {200, 60}), "",
                              30, engine::Color::white(), engine::TextAlignment::MiddleRight);
}

void buildRankingPanel(engine::World& world, engine::Transform* parent, LeaderboardViewController& view) {
    view.leaderboardView = panel(world, "leaderboardView", parent);
    engine::Transform* area = &view.leaderboardView->transform();
    engine::Image* window =
        ui::image(world, "Scroll", area, Layout::centred({0, 60}, {620, 720}), palette::kDim);
    // Scrolls up and down only, and clamped movement stops the list at its ends instead of letting
    // it be pulled past them.
    auto* scroll = window->gameObject().addComponent<engine::ScrollRect>();
    scroll->setHorizontal(false);
    scroll->setMovementType(engine::ScrollRect::MovementType::Clamped);
    // As wide as a row, in the middle of the list: the rows keep an even margin on both sides.
    view.contentTrans =
        ui::rect(world, "contentTrans", ui::of(window), Layout::top({0, 0}, {kRowSize.x, 1400}));
    // The content is 600 wide in a 620 wide window, which gives the margin of 10 on each side.
    scroll->content = view.contentTrans;
    // A grid held to one column stacks the rows. Each takes 64 + 8 = 72, so the 720 high window
    // shows ten at a time, and the starting height of 1400 has room for 19 (19 * 72 - 8 = 1360). A
    // longer list needs taller content.
    auto* rows = view.contentTrans->gameObject().addComponent<engine::GridLayoutGroup>();
    rows->setCellSize(kRowSize);
    rows->setSpacing({0.0f, 8.0f});
    rows->setConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    rows->setConstraintCount(1);
    // Parented to the panel and not to the content, so that the grid does not lay the template out
    // as if it were a row.
    engine::GameObject* templ = world.createTemplate("LeaderboardItem", buildRow, area);
    view.leaderboardItemControlTemplate = templ->getComponent<LeaderboardItemController>();

    // Lies outside the scroll window, so it stays put while the list moves: the window ends at
    // -300 and this strip starts at -330. Its texts use the same x offsets and widths as a row,
    // which keeps the columns in line.
    engine::Image* local =
        ui::image(world, "LocalPlayer", area, Layout::centred({0, -370}, {620, 80}), palette::kAccentDark);
    // Until the player's own row comes by, the line says so rather than showing an empty bar (a
    // player ranked below the rows shown, or whose first post has not arrived yet).
    view.localUsernameTxt =
        ui::label(world, "localUsernameTxt", ui::of(local), Layout::centred({-110, 0}, {360, 70}), kNotListed,
                  32, engine::Color::white(), engine::TextAlignment::MiddleLeft);
    view.localLevelTxt =
        ui::label(world, "localLevelTxt", ui::of(local), Layout::centred({190, 0}, {200, 70}), "", 32,
                  engine::Color::white(), engine::TextAlignment::MiddleRight);
}

}  // namespace

// The root is switched off before the controller and the children are added. The controller has to
// exist before the panel builders run, since they write into its fields.
LeaderboardViewController* buildLeaderboardView(engine::World& world, engine::Transform* parent) {
    engine::RectTransform* root = ui::rect(world, "LeaderboardViewController", parent, Layout::stretch());
    root->gameObject().setActive(false);
    auto* view = root->gameObject().addComponent<LeaderboardViewController>();
    // Created first, so that the title, the close button and the panels come after it among the
    // siblings.
    ui::image(world, "Backdrop", ui::of(root), Layout::stretch(), palette::kBackdrop);
    ui::label(world, "Title", ui::of(root), Layout::top({0, -60}, {640, 110}), "LEADERBOARD", 54,
              palette::kAccent);
    ui::button(world, "LeaderboardCloseBtn", ui::of(root), Layout::topLeft({600, -40}, {90, 90}),
               palette::kMuted, "X", 48, [view] { view->CloseBtn(); });
    buildNoConnectionPanel(world, ui::of(root), *view);
    buildNamePanel(world, ui::of(root), *view);
    buildRankingPanel(world, ui::of(root), *view);
    return view;
}

}  // namespace scenes

/*
 * Runs the ranking as a chain of answers from the leaderboard client. OnShow asks about the
 * connection and ShowConnection picks a panel; a named player goes straight to
 * CreateItemsAndSetLocalUser, a new one first passes through ConfirmBtn and RegisterName. The
 * fetched list then feeds a coroutine that fills rows one by one from a reused pool. The user name
 * in the preferences joins the two halves: RegisterName writes it, and the coroutine compares it
 * with the entries it shows.
 */
#include "screens/leaderboard/LeaderboardViewController.h"

#include "data/PreferenceKey.h"
#include "online/LeaderboardManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/flow/ViewManager.h"
#include "screens/leaderboard/LeaderboardItemController.h"
#include "screens/leaderboard/UsernamePattern.h"
#include "services/ServicesManager.h"

#include <algorithm>
#include <string>

namespace {

constexpr float kRowDelaySeconds = 0.05f;
constexpr const char* kRejectedName = "Please Choose A Different Username !";
constexpr const char* kTakenName = "The Username Already Exists !";

// Null while there is no services manager, so callers test the result before each use.
LeaderboardManager* leaderboard() {
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    return services ? services->LeaderboardManager() : nullptr;
}

void playClick() {
    if (ViewManager* views = ViewManager::Instance()) views->PlayClickButtonSound();
}

// Text of nothing but white space gives an empty string. For " Bob " the first kept index is 1 and
// the last is 3, so 3 - 1 + 1 = 3 characters are copied.
std::string withoutSurroundingSpace(const std::string& text) {
    constexpr const char* kSpace = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

// The returned function holds only a weak pointer to self_, which dies with the screen, so a late
// answer finds the lock empty instead of a dangling screen. The lock keeps the small pointer cell
// alive, not the screen itself. A screen that exists but is hidden drops the answer too.
template <class... Args, class Answer>
std::function<void(Args...)> LeaderboardViewController::whileOpen(Answer answer) {
    return [screen = std::weak_ptr<LeaderboardViewController*>(self_),
            answer = std::move(answer)](Args... args) {
        const std::shared_ptr<LeaderboardViewController*> alive = screen.lock();
        if (alive && (*alive)->gameObject().activeInHierarchy()) answer(**alive, std::move(args)...);
    };
}

void LeaderboardViewController::OnShow() {
    errorTxt->gameObject().setActive(false);
    usernameInputField->setText("");  // every opening starts a name afresh
    if (LeaderboardManager* client = leaderboard())
        client->CheckConnectedInternet(whileOpen<bool>(
            [](LeaderboardViewController& screen, bool connected) { screen.ShowConnection(connected); }));
}

void LeaderboardViewController::ShowConnection(bool connected) {
    noInternetConectionView->setActive(!connected);
    if (!connected) return;
    const bool named = leaderboard() && leaderboard()->IsSetUsername();
    setUsernameView->setActive(!named);
    leaderboardView->setActive(named);
    if (named) CreateItemsAndSetLocalUser();
}

void LeaderboardViewController::ConfirmBtn() {
    playClick();
    if (!MatchesUsernamePattern(usernameInputField->text())) {
        ShowError(kRejectedName);
        return;
    }
    // The trimmed name goes back into the field because RegisterName later saves what the field
    // holds.
    usernameInputField->setText(withoutSurroundingSpace(usernameInputField->text()));
    if (LeaderboardManager* client = leaderboard())
        client->CheckUsernameExists(
            usernameInputField->text(), whileOpen<bool>([](LeaderboardViewController& screen, bool exists) {
                screen.RegisterName(exists);
            }),
            whileOpen<>([](LeaderboardViewController& screen) { screen.ShowNameCheckFailed(); }));
}

// The service answered the probe but not with its ranking, so the name cannot be checked: the player
// is told there is no connection, as offline, rather than left at a panel that never answers. The typed
// name stays in the field for the next opening.
void LeaderboardViewController::ShowNameCheckFailed() {
    setUsernameView->setActive(false);
    noInternetConectionView->setActive(true);
}

void LeaderboardViewController::ShowError(const char* message) {
    errorTxt->setText(message);
    errorTxt->gameObject().setActive(true);
}

void LeaderboardViewController::RegisterName(bool exists) {
    if (exists) {
        ShowError(kTakenName);
        return;
    }
    errorTxt->gameObject().setActive(false);
    setUsernameView->setActive(false);
    leaderboardView->setActive(true);
    // Saved before the rows are built: CRCreatingLeaderboardItems finds the local player's line by
    // comparing entries with this value.
    engine().preferences().setString(Tarnwick::PreferenceKey::SAVED_USER_NAME_PPK,
                                     usernameInputField->text());
    if (LeaderboardManager* client = leaderboard()) client->SetPlayerLeaderboardData();
    CreateItemsAndSetLocalUser();
}

void LeaderboardViewController::CloseBtn() {
    playClick();
    HandBackToHome();
    // From here on whileOpen discards answers still on their way.
    gameObject().setActive(false);
}

void LeaderboardViewController::RetryBtn() {
    playClick();
    OnShow();
}

void LeaderboardViewController::CreateItemsAndSetLocalUser() {
    // Hiding the rows returns them to the pool, where GetLeaderboardItemControl looks for inactive
    // ones.
    for (LeaderboardItemController* row : listLeaderboardItemControl) row->gameObject().setActive(false);
    LeaderboardManager* client = leaderboard();
    if (!client) return;
    const int maxUser = client->MaxUser();
    client->GetPlayerLeaderboardData(whileOpen<std::vector<Tarnwick::PlayerLeaderboardData>>(
        [maxUser](LeaderboardViewController& screen, std::vector<Tarnwick::PlayerLeaderboardData> list) {
            const int length = static_cast<int>(list.size());
            // A limit of -1 shows the whole list. Otherwise the smaller number wins, which keeps
            // the coroutine's index inside the list: a limit of 50 with 30 entries gives 30.
            const int shown = maxUser == -1 ? length : std::min(maxUser, length);
            screen.startTask(screen.CRCreatingLeaderboardItems(std::move(list), shown));
        }));
}

// The list is taken by value so that it lives in the coroutine's frame; the answer that started
// the task has returned long before the later rows are made.
engine::Task LeaderboardViewController::CRCreatingLeaderboardItems(
    std::vector<Tarnwick::PlayerLeaderboardData> data, int maxItem) {
    const std::string localName =
        engine().preferences().getString(Tarnwick::PreferenceKey::SAVED_USER_NAME_PPK, "");
    for (int i = 0; i < maxItem; ++i) {
        LeaderboardItemController* row = GetLeaderboardItemControl();
        row->transform().setParent(&contentTrans->transform(), true);
        // Activating the row also marks it as taken, so the next turn of the loop gets a different
        // one.
        row->gameObject().setActive(true);
        row->OnSetup(i + 1, data[i]);
        if (data[i].Name == localName) ShowLocalPlayer(i + 1, data[i]);
        // Spreads the work over time: at 0.05 seconds a row, 100 rows need about five seconds.
        co_await engine::waitSeconds(kRowDelaySeconds);
    }
}

void LeaderboardViewController::ShowLocalPlayer(int rank, const Tarnwick::PlayerLeaderboardData& data) {
    localUsernameTxt->setText(std::to_string(rank) + ". " + data.Name);
    localLevelTxt->setText("Level: " + std::to_string(data.Level));
}

// Hands out the first row that is inactive in the hierarchy, and clones the template only when
// there is none, so the pool grows to the longest list shown. A hidden ancestor would make rows in
// use look free as well.
LeaderboardItemController* LeaderboardViewController::GetLeaderboardItemControl() {
    for (LeaderboardItemController* row : listLeaderboardItemControl)
        if (!row->gameObject().activeInHierarchy()) return row;
    engine::GameObject* clone =
        engine().world().instantiate(leaderboardItemControlTemplate->gameObject(), engine::Vec3{0.0f},
                                     engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    clone->setActive(false);
    auto* row = clone->getComponent<LeaderboardItemController>();
    listLeaderboardItemControl.push_back(row);
    return row;
}

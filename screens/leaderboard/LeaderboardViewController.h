#pragma once
// The ranking screen, a sub-view of the home screen: tests the connection when it opens; offline it
// shows the no-connection panel; online it asks a first-time player for a user name or shows the
// ranking, one row per entry, best level first, plus the local player's own line. Every request runs
// as a frame task on the long-lived leaderboard client; an answer that arrives after the screen closed
// changes nothing.
#include "online/PlayerLeaderboardData.h"
#include "screens/home/HomeSubView.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

class LeaderboardItemController;
class LeaderboardManager;

class LeaderboardViewController : public HomeSubView {
  public:
    // Scene data.
    engine::GameObject* noInternetConectionView = nullptr;
    engine::GameObject* setUsernameView = nullptr;
    engine::InputField* usernameInputField = nullptr;
    engine::Text* errorTxt = nullptr;
    engine::GameObject* leaderboardView = nullptr;
    engine::Text* localUsernameTxt = nullptr;
    engine::Text* localLevelTxt = nullptr;
    engine::RectTransform* contentTrans = nullptr;
    LeaderboardItemController* leaderboardItemControlTemplate = nullptr;
    // Rows made so far: hidden and reused, never destroyed.
    std::vector<LeaderboardItemController*> listLeaderboardItemControl;

    void OnShow() override;
    void ConfirmBtn();
    void CloseBtn();
    // The no-connection panel's button: tests the connection again, as an opening does.
    void RetryBtn();
    bool OnBack() override {
        CloseBtn();
        return true;
    }
    void CreateItemsAndSetLocalUser();
    engine::Task CRCreatingLeaderboardItems(std::vector<Tarnwick::PlayerLeaderboardData> data, int maxItem);
    LeaderboardItemController* GetLeaderboardItemControl();

  private:
    void ShowConnection(bool connected);
    void ShowError(const char* message);
    void RegisterName(bool exists);
    void ShowNameCheckFailed();
    void ShowLocalPlayer(int rank, const Tarnwick::PlayerLeaderboardData& data);
    // Wraps an answer of the client so that it runs only while this screen exists and is open.
    template <class... Args, class Answer>
    std::function<void(Args...)> whileOpen(Answer answer);

    std::shared_ptr<LeaderboardViewController*> self_ = std::make_shared<LeaderboardViewController*>(this);
};

#pragma once
// The bot's visits to the home screen, between level attempts and at the start: it claims the daily
// reward when the current day can be claimed, opens the environment list, buys the next environment
// (the first locked one in the list) while the coins cover its price, then the next guns the coins
// left cover (as the gun screen would, the last one bought selected), and starts a level in the first
// environment it owns. It presses only what a finger could reach, dragging the list to bring an item
// into view first.
#include "platform/core/Input.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

class EnvironmentItemController;
class EnvironmentViewController;

class BotHomeVisit {
  public:
    explicit BotHomeVisit(engine::Engine& engine) : engine_(engine) {}

    // Whether a visit is worth more than going straight on to the next level: a daily reward can be
    // claimed, an environment seen on an earlier visit is still locked and the coins cover it, or the
    // coins cover the next gun.
    bool WorthAVisit() const;
    // Plans this frame's input while the "Home" scene is open.
    void beforeFrame();
    // What the visits bought and claimed since the last call, for the attempt report; forgets it.
    nlohmann::json TakeBought();
    int TakeDailyRewards();

  private:
    struct KnownEnvironment {
        std::string key;  // its preference key, the environment's name
        int price = 0;
    };

    void startVisitIfNew();
    void inCalendar();
    void inEnvironmentList(EnvironmentViewController& list);
    void buyGunsInReach();
    void onHomeView();
    void remember(const EnvironmentViewController& list);
    bool pressOrBringIntoView(const std::string& path, EnvironmentViewController& list);
    void dragTowards(float screenX, EnvironmentViewController& list);
    bool press(const std::string& path);
    bool rewardAvailable() const;
    int totalCoins() const;
    double now() const;

    engine::Engine& engine_;
    std::size_t visitLoad_ = 0;  // the scene load that opened the current visit
    double waitUntil_ = 0.0;     // the next action waits for the screens' moves until then
    bool rewardClaimed_ = false;
    std::vector<engine::PointerEvent> gesture_;  // a drag in progress, one event per frame
    std::size_t gestureStep_ = 0;
    std::vector<KnownEnvironment> environments_;
    nlohmann::json bought_ = nlohmann::json::array();
    int dailyRewards_ = 0;
};

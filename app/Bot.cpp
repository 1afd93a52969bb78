#include "app/Bot.h"

#include "app/GunAim.h"
#include "app/ObjectPaths.h"
#include "app/Presses.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/RigidBody.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

namespace {

constexpr double kShotCooldownSeconds = 0.12;  // a finger needs a moment between taps
constexpr double kPatienceSeconds = 1.6;       // no piece in line for this long: turn the gun anyway
constexpr double kResultScreenPause = 1.2;     // let the result screen settle before acting
// A line is printed once the store has committed what it stands for (off the frame, within moments),
// unless another program keeps the save locked for longer: the store says so in the log.
constexpr double kMostSecondsALineWaitsForItsSave = 10.0;

}  // namespace

Bot::Bot(engine::Engine& engine, std::uint64_t seed, long long attempts, std::ostream& report)
    : engine_(engine),
      homeVisit_(engine),
      random_(seed ^ 0xB07B07B07ULL),
      report_(report),
      attemptsWanted_(attempts) {}

double Bot::now() const {
    return engine_.clock().time();
}

void Bot::beforeFrame() {
    if (!enabled_ || finished_) return;
    const std::string& scene = engine_.scenes().activeSceneName();
    if (scene == "Home") {
        homeVisit_.beforeFrame();
        return;
    }
    IngameManager* level = IngameManager::Instance();
    if (!level || scene != "Ingame") return;
    trackAttempt();
    switch (level->IngameState()) {
        case Tarnwick::IngameState::Ingame_Playing:
            levelStarted_ = true;
            play(*level);
            break;
        case Tarnwick::IngameState::Ingame_Revive:
            offerAccepted();
            break;
        default:
            if (levelStarted_) afterLevel(*level);  // a fresh manager is "over" until its level starts
            break;
    }
}

void Bot::trackAttempt() {
    // A new attempt is a new load of the level's scene: its manager may even reuse the old one's memory.
    if (levelLoad_ == engine_.scenes().loadCount()) return;
    levelLoad_ = engine_.scenes().loadCount();
    attemptStart_ = now();
    shots_ = 0;
    ended_ = false;
    reported_ = false;
    levelStarted_ = false;
    reviveAsked_ = false;
    claimed_ = false;
    leaving_ = false;
    aimingSince_ = -1.0;
    lastShot_ = -1.0;
}

void Bot::play(IngameManager& level) {
    const PlayerController* gun = PlayerController::Instance();
    if (!gun || gun->PlayerState() != Tarnwick::PlayerState::Player_Living || !level.IsAbleToShoot()) return;
    if (lastShot_ >= 0.0 && now() - lastShot_ < kShotCooldownSeconds) return;
    if (gunaim::barrelMeetsPiece(engine_)) {
        if (aimingSince_ < 0.0) {
            aimingSince_ = now();
            reactionSeconds_ = random_.range(0.14f, 0.26f);
        }
        if (now() - aimingSince_ < reactionSeconds_) return;
    } else {
        aimingSince_ = -1.0;
        const double idle = now() - std::max(lastShot_, attemptStart_);
        const float spin = gun->rigid ? std::abs(gun->rigid->angularVelocityDegrees()) : 0.0f;
        if (idle < kPatienceSeconds || spin > 20.0f) return;
    }
    tapAt(gunaim::kickClockwise() ? 0.75f : 0.25f);
    ++shots_;
    lastShot_ = now();
    aimingSince_ = -1.0;
}

void Bot::offerAccepted() {
    if (reviveAsked_) return;
    if (clickWhenShown("reviveBtnTrans")) reviveAsked_ = true;
}

// The attempt's line is printed once its coins are claimed (the claim's tap was taken in the frame
// before) and the claim's commit is written, so that every line stands for progress already saved.
void Bot::afterLevel(IngameManager& level) {
    if (!ended_) {
        ended_ = true;
        endedAt_ = now();
        outcome_ = outcomeOf(level);
    }
    if (now() - endedAt_ < kResultScreenPause) return;
    const auto* services = Tarnwick::ServicesManager::Instance();
    const int collected = services && services->CoinManager() ? services->CoinManager()->CollectedCoins() : 0;
    if (!claimed_ && collected > 0) {
        if (clickWhenShown("ClaimBtn")) claimed_ = true;
        return;
    }
    claimed_ = true;
    if (!reported_) {
        // The line waits in real time, never in game time, so that the bot plays the same however long.
        engine_.preferences().waitForAskedCommits(kMostSecondsALineWaitsForItsSave);
        reported_ = true;
        ++attemptsEnded_;
        outcome_["attempt"] = attemptsEnded_;
        report_ << outcome_.dump() << '\n' << std::flush;
    }
    if (attemptsEnded_ >= attemptsWanted_) {
        // Give the claim's count time to reach the total before the run ends.
        if (now() - endedAt_ > kResultScreenPause + 1.5) finished_ = true;
        return;
    }
    // One press: every press would ask for the scene change again.
    if (!leaving_) leaving_ = clickWhenShown(homeVisit_.WorthAVisit() ? "homeBtnTrans" : "playBtnTrans");
}

nlohmann::json Bot::outcomeOf(const IngameManager& level) {
    const auto* services = Tarnwick::ServicesManager::Instance();
    const bool won = level.IngameState() == Tarnwick::IngameState::Ingame_CompletedLevel;
    const Tarnwick::CoinManager* coins = services ? services->CoinManager() : nullptr;
    return {{"event", "attempt"},
            {"attempt", 0},
            {"level", level.CurrentLevel()},
            {"result", won ? "won" : "lost"},
            {"shots", shots_},
            {"pieces", level.DestroyedTargetPiece()},
            {"piecesTotal", level.TotalTargetPiece()},
            {"revived", level.IsRevived()},
            {"coins", coins ? coins->CollectedCoins() : 0},
            {"coinsOwned", coins ? coins->TotalCoins() : 0},
            {"bought", homeVisit_.TakeBought()},
            {"dailyRewards", homeVisit_.TakeDailyRewards()},
            {"duration", std::round((now() - attemptStart_) * 1000.0) / 1000.0}};
}

bool Bot::clickWhenShown(const char* path) {
    const PathLookup lookup = findByPathOrTail(engine_.world(), path);
    if (!lookup.object) return false;
    auto* rect = lookup.object->getComponent<engine::RectTransform>();
    const PressPoint press = buttonPressPoint(engine_, *lookup.object, path);
    if (!press.error.empty() || rect->localScale().x < 0.95f) return false;
    engine_.input().queueTap(press.point);
    return true;
}

void Bot::tapAt(float viewportX) {
    const engine::Display& display = engine_.display();
    engine_.input().queueTap(
        {viewportX * static_cast<float>(display.width), 0.45f * static_cast<float>(display.height)});
}

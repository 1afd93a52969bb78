/*
 * Builds one JSON snapshot of the running game by asking the scene manager, the clock and the
 * game's singletons for their current values. The snapshot starts with the level and coin fields
 * null, then each singleton that exists overwrites its own. The advert is added last, from the
 * simulated ad service. Nothing is cached, so each call reads the state afresh.
 */
#include "app/GameState.h"

#include "app/SimulatedAdverts.h"
#include "data/IngameState.h"
#include "data/PlayerState.h"
#include "gameplay/IngameManager.h"
#include "gameplay/PlayerController.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"

namespace {

// The report carries names rather than numbers, so reordering the enum leaves the output
// unchanged. A new state needs its own case here, or it is reported as "?".
const char* nameOf(Tarnwick::IngameState state) {
    switch (state) {
        case Tarnwick::IngameState::Ingame_Playing:
            return "Ingame_Playing";
        case Tarnwick::IngameState::Ingame_Revive:
            return "Ingame_Revive";
        case Tarnwick::IngameState::Ingame_GameOver:
            return "Ingame_GameOver";
        case Tarnwick::IngameState::Ingame_CompletedLevel:
            return "Ingame_CompletedLevel";
    }
    // Reached only by a value that matches no case; it also keeps the function from ending without
    // a return value.
    return "?";
}

const char* nameOf(Tarnwick::PlayerState state) {
    switch (state) {
        case Tarnwick::PlayerState::Player_Prepare:
            return "Player_Prepare";
        case Tarnwick::PlayerState::Player_Living:
            return "Player_Living";
        case Tarnwick::PlayerState::Player_Died:
            return "Player_Died";
        case Tarnwick::PlayerState::Player_CompletedLevel:
            return "Player_CompletedLevel";
    }
    return "?";
}

// The full-screen advert showing now, if any: kind, network and seconds left.
nlohmann::json describeAdvert() {
    const auto service = runningAdService();
    // Null both without a service and without a showing advert; either way the result is JSON
    // null, not an empty object.
    const engine::ads::ShowingAdvert* showing = service ? service->showing() : nullptr;
    if (!showing) return nullptr;
    const char* kind = showing->kind == engine::ads::AdKind::Rewarded ? "rewarded" : "interstitial";
    return {{"kind", kind}, {"network", showing->network}, {"secondsLeft", showing->secondsLeft}};
}

}  // namespace

nlohmann::json describeGameState(engine::Engine& engine) {
    // A list of pairs that each begin with a string becomes a JSON object. The null entries keep
    // their keys in place, so a reader can tell "no level" (null) from "no bullets left" (0).
    nlohmann::json state = {{"scene", engine.scenes().activeSceneName()},
                            {"time", engine.clock().time()},
                            {"ingameState", nullptr},
                            {"playerState", nullptr},
                            {"level", nullptr},
                            {"bullets", nullptr},
                            {"piecesPlaced", nullptr},
                            {"piecesDestroyed", nullptr},
                            {"revived", nullptr},
                            {"levelPaused", nullptr},
                            {"collectedCoins", nullptr},
                            {"totalCoins", nullptr}};
    if (const IngameManager* level = IngameManager::Instance()) {
        state["ingameState"] = nameOf(level->IngameState());
        state["level"] = level->CurrentLevel();
        state["bullets"] = level->TotalBullet();
        state["piecesPlaced"] = level->TotalTargetPiece();
        state["piecesDestroyed"] = level->DestroyedTargetPiece();
        state["revived"] = level->IsRevived();
        state["levelPaused"] = level->IsPaused();
    }
    // Tested apart from the level's manager, so either one may be missing without blanking the
    // other's fields.
    if (const PlayerController* gun = PlayerController::Instance())
        state["playerState"] = nameOf(gun->PlayerState());
    if (const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance()) {
        // The services can exist without a coin manager; both coin fields then stay null.
        if (const Tarnwick::CoinManager* coins = services->CoinManager()) {
            state["collectedCoins"] = coins->CollectedCoins();
            state["totalCoins"] = coins->TotalCoins();
        }
    }
    state["advert"] = describeAdvert();
    return state;
}

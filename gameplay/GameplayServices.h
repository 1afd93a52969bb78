#pragma once
// How gameplay reaches the long-lived services and the playing view. Every lookup answers nullptr when
// the registry, the view manager or the service itself is missing (a test scene without sound, a build
// without adverts), so that a caller skips its call instead of crashing.
#include "data/SoundClip.h"

#include <functional>

class CharacterContainer;
class PlayingViewController;

namespace Tarnwick {
class CoinManager;
class ShareManager;
class SoundManager;
}  // namespace Tarnwick

class GameplayServices {
  public:
    GameplayServices() = delete;

    static Tarnwick::CoinManager* Coins();
    static Tarnwick::SoundManager* Sounds();
    static Tarnwick::ShareManager* Share();
    static ::CharacterContainer* Characters();
    static PlayingViewController* PlayingView();

    // Plays one of the sound manager's named clips once, e.g. PlayOneSound(&SoundManager::shoot).
    static void PlayOneSound(Tarnwick::SoundClip Tarnwick::SoundManager::*clip);
    // Whether the ad orchestration can show a rewarded video now; false without one (no adverts).
    // This is the one seam of the revive decision: while a query is set (tests of the revive path,
    // which have no advert networks to fill a video) it answers instead of the ad orchestration.
    static bool IsRewardedVideoAdReady();
    static void SetRewardedVideoReadyQuery(std::function<bool()> query);

  private:
    static std::function<bool()> rewardedVideoReadyQuery_;
};

#pragma once
// What the level reaches beyond its own layer, connected when its scene is authored: the revive offer
// asks the advert orchestration whether a rewarded video is ready, and the gun takes its picture of the
// finished level through the share service. Both look the services up when they are used, so a run
// without adverts or sharing simply gets "no video" and no picture.
class IngameManager;
class PlayerController;

namespace scenes {

void connectLevel(IngameManager& level);
void connectGun(PlayerController& gun);

}  // namespace scenes

#include "screens/ingame/PauseViewController.h"

#include "gameplay/IngameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Selectable.h"
#include "screens/flow/ScreenMoves.h"

void PauseViewController::OnShow() {
    if (IngameManager* level = IngameManager::Instance()) level->Pause();
    if (pauseButton) pauseButton->setInteractable(false);
}

void PauseViewController::ResumeBtn() {
    screen::PlayClick();
    if (IngameManager* level = IngameManager::Instance()) level->Resume();
    if (pauseButton) pauseButton->setInteractable(true);
    gameObject().setActive(false);
}

// The level stays paused until its scene is gone: a scene change waits on the level's time, and a
// delay of 0 is the one that passes while that time stands still.
void PauseViewController::HomeBtn() {
    screen::PlayClick();
    screen::LoadScene("Home", 0.0f);
}

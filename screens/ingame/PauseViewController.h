#pragma once
// The player's pause over a level: the level's time stands still behind it until the player resumes
// or leaves for the home screen. The back key and a window that goes away open it (see
// IngameViewController); it shows at once, as nothing that runs on the level's time moves meanwhile.
#include "screens/flow/ViewController.h"

namespace engine {
class Selectable;
}

class PauseViewController : public ViewController {
  public:
    // Scene data: the button over the level that opens the pause. It lies under the pause, so it
    // cannot be pressed until the player resumes, and it looks so.
    engine::Selectable* pauseButton = nullptr;

    void OnShow() override;
    void ResumeBtn();
    void HomeBtn();
};

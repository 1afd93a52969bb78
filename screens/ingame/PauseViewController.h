#pragma once
// The player's pause over a level: the level's time stands still behind it until the player resumes
// or leaves for the home screen. The back key and a window that goes away open it (see
// IngameViewController); it shows at once, as nothing that runs on the level's time moves meanwhile.
#include "screens/flow/ViewController.h"

class PauseViewController : public ViewController {
  public:
    void OnShow() override;
    void ResumeBtn();
    void HomeBtn();
};

#pragma once
// A screen that the home screen opens over itself without leaving the "Home" scene (the environment
// list, the daily reward calendar, the leaderboard). The home view activates it and calls its OnShow()
// at the end of an exit sequence; when it closes, it hands the screen back with HandBackToHome() and
// then deactivates itself. Sub-views belong to the "Home" scene, which plugs them into the home view
// (see HomeManager).
#include "screens/flow/ViewController.h"

class HomeSubView : public ViewController {
  protected:
    // The home view's OnSubViewClose(): its title, play button and bottom row come back.
    static void HandBackToHome();
};

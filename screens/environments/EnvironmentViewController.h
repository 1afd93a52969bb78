#pragma once
// The environment list, opened by the home screen's play button: one item per environment in a
// scrolling list that grows in when the list opens.
#include "screens/home/HomeSubView.h"

#include <vector>

namespace engine {
class RectTransform;
}

class EnvironmentItemController;

class EnvironmentViewController : public HomeSubView {
  public:
    static constexpr float kScaleInSeconds = 0.75f;

    // Scene data. Without items, the list gathers those of its active descendants when first shown.
    engine::RectTransform* scrollViewTrans = nullptr;
    std::vector<EnvironmentItemController*> environmentItemControls;

    void OnShow() override;
    void CloseEnvironmentViewBtn();
    bool OnBack() override {
        CloseEnvironmentViewBtn();
        return true;
    }

  protected:
    void onDisable() override;
};

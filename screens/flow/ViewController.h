#pragma once
// A screen: OnShow() (called by its owner, not by the engine) animates its elements in from their
// hidden places; being disabled puts them back there.
#include "platform/core/Component.h"

class ViewController : public engine::Component {
  public:
    virtual void OnShow() = 0;
};

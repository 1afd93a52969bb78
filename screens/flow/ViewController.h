#pragma once
// A screen: OnShow() (called by its owner, not by the engine) animates its elements in from their
// hidden places; being disabled puts them back there.
#include "platform/core/Component.h"

class ViewController : public engine::Component {
  public:
    virtual void OnShow() = 0;
    // The back key (Escape, a phone's back key) while this screen is the one shown: closes what is
    // open on it or goes back. Returns whether it did anything; by default a screen has no back.
    virtual bool OnBack() { return false; }
};

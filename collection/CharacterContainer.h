#pragma once
// The ordered list of guns (templates) and the selected one, whose index lives in the preference store.
#include "platform/core/Component.h"

#include <vector>

class CharacterController;

class CharacterContainer : public engine::Component {
  public:
    std::vector<CharacterController*> characterControls;  // scene data: the gun templates

    const std::vector<CharacterController*>& CharacterControls() const { return characterControls; }
    int SelectedCharacterIndex() const;
    void SetSelectedCharacterIndex(int index);
};

#pragma once
// The ordered list of guns (templates) and the selected one, whose index lives in the preference store.
#include "platform/core/Component.h"

#include <vector>

class CharacterController;

class CharacterContainer : public engine::Component {
  public:
    std::vector<CharacterController*> characterControls;  // scene data: the gun templates

    const std::vector<CharacterController*>& CharacterControls() const { return characterControls; }
    // The stored index as it is; a later version with fewer guns can leave one past the list's end.
    int SelectedCharacterIndex() const;
    // The stored index clamped into the list (0 for an empty list): what every reader of the
    // selection uses, so that a save from a version with more guns still finds a gun.
    int ClampedSelectedCharacterIndex() const;
    // The template at the clamped index; nullptr only while the list is empty.
    CharacterController* SelectedCharacter() const;
    void SetSelectedCharacterIndex(int index);
};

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
    // The stored index clamped into the list (0 for an empty list), so that a save from a version with
    // more guns still finds a gun: the gun screen previews it.
    int ClampedSelectedCharacterIndex() const;
    // The gun the player plays with (in play and on the home screen): the template at the clamped
    // index when the player owns it, else the owned gun nearest to it (of two at the same distance the
    // earlier one), so that a save naming a gun that was never bought arms no gun for free. With no gun
    // owned at all, the one at the clamped index. nullptr only while the list is empty.
    CharacterController* SelectedCharacter() const;
    void SetSelectedCharacterIndex(int index);
};

/*
 * Turns the gun index in the preference store into a gun template. Each lookup reads the store
 * anew, so a new choice takes effect at the next call.
 */
#include "collection/CharacterContainer.h"

#include "collection/CharacterController.h"
#include "data/PreferenceKey.h"
#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"

#include <algorithm>

int CharacterContainer::SelectedCharacterIndex() const {
    return engine().preferences().getInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, 0);
}

int CharacterContainer::ClampedSelectedCharacterIndex() const {
    // The size becomes signed first, so an empty list gives -1 and never reaches std::clamp, whose
    // bounds must be in order.
    const int last = static_cast<int>(characterControls.size()) - 1;
    return last < 0 ? 0 : std::clamp(SelectedCharacterIndex(), 0, last);
}

CharacterController* CharacterContainer::SelectedCharacter() const {
    if (characterControls.empty()) return nullptr;
    const int count = static_cast<int>(characterControls.size());
    const int chosen = ClampedSelectedCharacterIndex();
    // With five guns, 3 chosen and only 0 and 4 owned: 3 fails, then 2, then 4 is returned.
    for (int distance = 0; distance < count; ++distance) {
        for (const int index : {chosen - distance, chosen + distance}) {
            if (index < 0 || index >= count) continue;
            CharacterController* gun = characterControls[static_cast<std::size_t>(index)];
            if (gun->IsOwned()) return gun;
        }
    }
    return characterControls[static_cast<std::size_t>(chosen)];
}

void CharacterContainer::SetSelectedCharacterIndex(int index) {
    engine::PreferenceStore& store = engine().preferences();
    store.setInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, index);
    store.flush();
}

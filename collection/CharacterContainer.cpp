#include "collection/CharacterContainer.h"

#include "data/PreferenceKey.h"
#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"

#include <algorithm>

int CharacterContainer::SelectedCharacterIndex() const {
    return engine().preferences().getInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, 0);
}

int CharacterContainer::ClampedSelectedCharacterIndex() const {
    const int last = static_cast<int>(characterControls.size()) - 1;
    return last < 0 ? 0 : std::clamp(SelectedCharacterIndex(), 0, last);
}

CharacterController* CharacterContainer::SelectedCharacter() const {
    if (characterControls.empty()) return nullptr;
    return characterControls[static_cast<std::size_t>(ClampedSelectedCharacterIndex())];
}

void CharacterContainer::SetSelectedCharacterIndex(int index) {
    engine::PreferenceStore& store = engine().preferences();
    store.setInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, index);
    store.flush();
}

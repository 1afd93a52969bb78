#include "collection/CharacterContainer.h"

#include "data/PreferenceKey.h"
#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"

int CharacterContainer::SelectedCharacterIndex() const {
    return engine().preferences().getInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, 0);
}

void CharacterContainer::SetSelectedCharacterIndex(int index) {
    engine::PreferenceStore& store = engine().preferences();
    store.setInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, index);
    store.flush();
}

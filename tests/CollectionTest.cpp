// Guns: the first set-up decides a gun's lock from its price, unlocking pays the price with the
// animated count and persists at once, and the gun list keeps the selected index in the store.
#include "collection/CharacterContainer.h"
#include "collection/CharacterController.h"
#include "data/PreferenceKey.h"
#include "platform/factory/StandardEngine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "services/CoinManager.h"
#include "tests/RegistryFixture.h"

#include <gtest/gtest.h>

using fixtures::kFrame;

namespace {

const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

struct CharacterTest : ::testing::Test {
    engine::StandardEngine engine;
    fixtures::Registry registry = fixtures::buildRegistry(engine);
    std::shared_ptr<engine::Material> templateMaterial = std::make_shared<engine::Material>("Standard");

    CharacterController* gun(const std::string& name, int price) {
        engine::GameObject* object = engine.world().createObject(name);
        auto* renderer = object->addComponent<engine::MeshRenderer>();
        renderer->setSharedMaterial(templateMaterial);
        auto* character = object->addComponent<CharacterController>();
        character->characterName = name;
        character->characterPrice = price;
        character->meshFilters = {object->addComponent<engine::MeshFilter>()};
        character->meshRenders = {renderer};
        return character;
    }
    int flushes() { return static_cast<engine::MemoryPreferenceStore&>(engine.preferences()).flushCount(); }
};

struct CharacterSetup : CharacterTest {};
struct CharacterUnlock : CharacterTest {};
struct CharacterList : CharacterTest {};

}  // namespace

TEST_F(CharacterSetup, TheFirstSetupDecidesTheLockFromThePrice) {
    struct Case {
        const char* name;
        int price;
        bool unlocked;
        engine::Color tint;
    };
    for (const Case c :
         {Case{"Pistol", 0, true, engine::Color::white()}, Case{"Blaster", 300, false, kGrey}}) {
        CharacterController* character = gun(c.name, c.price);
        EXPECT_FALSE(character->IsUnlocked()) << "a reader meeting no key sees a locked gun";
        character->OnSetup();
        EXPECT_EQ(engine.preferences().getInt(c.name, -1), c.unlocked ? 1 : 0);
        EXPECT_EQ(character->IsUnlocked(), c.unlocked);
        EXPECT_EQ(character->Material()->color(), c.tint) << c.name;
    }
    EXPECT_EQ(templateMaterial->color(), engine::Color::white()) << "the template's material is untouched";
}

TEST_F(CharacterSetup, AStoredStateIsKeptAndElementsOutsideTheArraysAreNone) {
    engine.preferences().setInt("Blaster", 1);
    CharacterController* character = gun("Blaster", 300);
    character->OnSetup();
    EXPECT_TRUE(character->IsUnlocked());
    EXPECT_EQ(character->Material()->color(), engine::Color::white());
    EXPECT_NE(character->GetMeshFilter(0), nullptr);
    EXPECT_EQ(character->GetMeshFilter(1), nullptr);
    EXPECT_EQ(character->GetMeshRender(-1), nullptr);
}

TEST_F(CharacterUnlock, UnlockingPersistsAtOnceAndCountsThePriceOff) {
    registry.coins->SetTotalCoins(1000);
    CharacterController* character = gun("Blaster", 300);
    character->OnSetup();
    engine.runFrame(kFrame);
    const int flushesBefore = flushes();

    character->Unlock();
    EXPECT_EQ(fixtures::oneShots(engine, "unlock"), 1u);
    EXPECT_EQ(engine.preferences().getInt("Blaster"), 1);
    EXPECT_EQ(flushes(), flushesBefore + 1);
    EXPECT_EQ(character->Material()->color(), engine::Color::white());
    fixtures::runFor(engine, 0.2 - kFrame);
    EXPECT_EQ(registry.coins->TotalCoins(), 1000) << "the payment counts from 0.2 s on";
    fixtures::runFor(engine, 0.5 + kFrame);
    EXPECT_EQ(registry.coins->TotalCoins(), 700);
}

TEST_F(CharacterList, TheSelectionLivesInTheStoreAndIsFlushed) {
    EXPECT_EQ(registry.characters->SelectedCharacterIndex(), 0);
    const int flushesBefore = flushes();
    registry.characters->SetSelectedCharacterIndex(3);
    EXPECT_EQ(engine.preferences().getInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK), 3);
    EXPECT_EQ(flushes(), flushesBefore + 1);
    EXPECT_EQ(registry.characters->SelectedCharacterIndex(), 3);
}

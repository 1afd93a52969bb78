// Guns: the first set-up decides a gun's lock from its price, unlocking pays the price with the
// animated count and persists at once, and the gun list keeps the selected index in the store and
// clamps it into the list for every reader.
#include "collection/CharacterContainer.h"
#include "collection/CharacterController.h"
#include "data/PreferenceKey.h"
#include "platform/factory/StandardEngine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "services/CoinManager.h"
#include "tests/RegistryFixture.h"

#include <gtest/gtest.h>

#include <vector>

using fixtures::kFrame;

namespace {

// The colour the tests expect on a gun that is still locked; an unlocked gun is expected to be
// plain white.
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Holds one engine and the registry built on it for each test. Members initialise in declaration
// order, so `engine` must stay above `registry`, whose initialiser uses it.
struct CharacterTest : ::testing::Test {
    engine::StandardEngine engine;
    fixtures::Registry registry = fixtures::buildRegistry(engine);
    // Every gun from `gun()` starts with this one material, so a tint written to it directly would
    // show on all of them.
    std::shared_ptr<engine::Material> templateMaterial = std::make_shared<engine::Material>("Standard");

    // Builds a gun but doesn't call `OnSetup()`, so a test can look at the state before set-up or
    // store a key first. The name doubles as the gun's key in the preference store. Each array
    // gets exactly one element, so index 0 is the only valid one.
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
    // The cast is unchecked: it holds only while the engine's store is a `MemoryPreferenceStore`.
    // The count is a running total, so tests compare it with a value taken just before the step
    // they examine.
    int flushes() { return static_cast<engine::MemoryPreferenceStore&>(engine.preferences()).flushCount(); }
};

// These add nothing to the fixture; they only give the tests separate suite names for reports and
// filters.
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
        // The default of -1 sets a missing key apart from a stored 0, so the locked case passes
        // only if set-up really wrote the key.
        EXPECT_EQ(engine.preferences().getInt(c.name, -1), c.unlocked ? 1 : 0);
        EXPECT_EQ(character->IsUnlocked(), c.unlocked);
        EXPECT_EQ(character->Material()->color(), c.tint) << c.name;
    }
    EXPECT_EQ(templateMaterial->color(), engine::Color::white()) << "the template's material is untouched";
}

TEST_F(CharacterSetup, AStoredStateIsKeptAndElementsOutsideTheArraysAreNone) {
    // Stored before set-up: going by the price of 300 alone, `OnSetup()` would lock this gun.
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
    // Taken after set-up and a frame, so that only a flush made by `Unlock()` counts.
    const int flushesBefore = flushes();

    character->Unlock();
    EXPECT_EQ(fixtures::oneShots(engine, "unlock"), 1u);
    EXPECT_EQ(engine.preferences().getInt("Blaster"), 1);
    EXPECT_EQ(flushes(), flushesBefore + 1);
    EXPECT_EQ(character->Material()->color(), engine::Color::white());
    fixtures::runFor(engine, 0.2 - kFrame);
    EXPECT_EQ(registry.coins->TotalCoins(), 1000) << "the payment counts from 0.2 s on";
    // Together with the run above this makes 0.7 s since the unlock, by when the whole price is
    // off: 1000 - 300 = 700.
    fixtures::runFor(engine, 0.5 + kFrame);
    EXPECT_EQ(registry.coins->TotalCoins(), 700);
}

TEST_F(CharacterList, TheSelectionLivesInTheStoreAndIsFlushed) {
    EXPECT_EQ(registry.characters->SelectedCharacterIndex(), 0);
    const int flushesBefore = flushes();
    // The setter stores the index as given; fitting it to the list is left to the clamped readers.
    registry.characters->SetSelectedCharacterIndex(3);
    EXPECT_EQ(engine.preferences().getInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK), 3);
    EXPECT_EQ(flushes(), flushesBefore + 1);
    EXPECT_EQ(registry.characters->SelectedCharacterIndex(), 3);
}

TEST_F(CharacterList, AStoredIndexOutsideTheListIsClampedIntoIt) {
    registry.characters->characterControls = {gun("First", 0), gun("Second", 100), gun("Third", 200)};
    // Without this key a stored 2 or 7 would give way to the nearest owned gun, and
    // `SelectedCharacter()` would not match the clamped index.
    engine.preferences().setInt("Third", 1);  // owned: the selection is the clamped gun itself
    struct Case {
        int stored;
        int clamped;
    };
    for (const Case c : {Case{-3, 0}, Case{0, 0}, Case{2, 2}, Case{7, 2}}) {
        engine.preferences().setInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, c.stored);
        EXPECT_EQ(registry.characters->SelectedCharacterIndex(), c.stored) << "the store keeps what it has";
        EXPECT_EQ(registry.characters->ClampedSelectedCharacterIndex(), c.clamped) << c.stored;
        EXPECT_EQ(registry.characters->SelectedCharacter(),
                  registry.characters->characterControls[static_cast<std::size_t>(c.clamped)]);
    }
}

// A save that names a gun the player never bought (edited by hand) arms the owned gun nearest to it.
TEST_F(CharacterList, AStoredGunThePlayerDoesNotOwnGivesWayToTheNearestOwnedOne) {
    registry.characters->characterControls = {gun("Free", 0), gun("B", 100), gun("C", 200), gun("D", 300),
                                              gun("E", 400)};
    struct Case {
        int stored;
        std::vector<const char*> owned;  // besides the free gun, which is owned without a stored key
        const char* armed;
    };
    // The stored index is clamped first, then the nearest owned gun wins, and the lower index wins
    // a tie. With 3 stored and B and E owned, E is one step away and B two, so E. With 2 stored, B
    // and D are both one step away, so B. A stored 9 becomes 4, from where C is two steps away and
    // Free four, so C.
    const Case cases[] = {
        {3, {}, "Free"}, {3, {"B"}, "B"}, {3, {"B", "E"}, "E"}, {2, {"B", "D"}, "B"},
        {2, {"D"}, "D"}, {9, {"C"}, "C"}, {-4, {"B"}, "Free"},  {1, {"B"}, "B"},
    };
    for (const Case& c : cases) {
        // The store outlives each case, so the guns owned in the previous one must be locked
        // again.
        for (const char* name : {"B", "C", "D", "E"}) engine.preferences().setInt(name, 0);
        for (const char* name : c.owned) engine.preferences().setInt(name, 1);
        engine.preferences().setInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, c.stored);
        EXPECT_EQ(registry.characters->SelectedCharacter()->CharacterName(), c.armed) << c.stored;
    }
    engine.preferences().setInt("Free", 0);  // even stored as locked, a free gun is the player's
    engine.preferences().setInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, 3);
    // The last case above left B owned, which would otherwise be nearer to index 3 than Free.
    for (const char* name : {"B", "C", "D", "E"}) engine.preferences().setInt(name, 0);
    EXPECT_EQ(registry.characters->SelectedCharacter()->CharacterName(), "Free");
}

TEST_F(CharacterList, AnEmptyListHasNoSelectedGun) {
    engine.preferences().setInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, 4);
    // The clamped index is 0 even though the list has no element 0, so it can't be used as a
    // subscript without checking for an empty list.
    EXPECT_EQ(registry.characters->ClampedSelectedCharacterIndex(), 0);
    EXPECT_EQ(registry.characters->SelectedCharacter(), nullptr);
}

TEST_F(CharacterSetup, AGunPutsItsFirstMeshAndSharedMaterialOnAnotherObject) {
    CharacterController* character = gun("Pistol", 0);
    auto mesh = std::make_shared<engine::Mesh>("PistolMesh");
    character->GetMeshFilter(0)->setSharedMesh(mesh);
    engine::GameObject* display = engine.world().createObject("Display");
    auto* filter = display->addComponent<engine::MeshFilter>();
    auto* renderer = display->addComponent<engine::MeshRenderer>();
    // `OnSetup()` has not run on this gun, so its renderer still carries the template material
    // that the check below expects to find.
    character->PutLookOn(filter, renderer);
    EXPECT_EQ(filter->sharedMesh(), mesh);
    EXPECT_EQ(renderer->sharedMaterial(), templateMaterial) << "shared, not copied";
    character->PutLookOn(nullptr, nullptr);  // a display without slots is left alone
}

// The bot's purchases between levels: the next locked gun once the coins cover it, paid as the gun
// screen pays, and selected; never a gun the coins will not cover once the counts have arrived.
#include "app/GunPurchase.h"
#include "data/PreferenceKey.h"
#include "tests/GunScreenFixture.h"
#include "tests/RegistryFixture.h"

#include <gtest/gtest.h>

using fixtures::gunData;
using fixtures::GunScreen;

TEST(GunPurchase, TheNextLockedGunIsBoughtAndSelectedOnceTheCoinsCoverIt) {
    GunScreen screen({gunData("Pea", 0), gunData("A", 300), gunData("B", 500)}, 250);
    screen.open();
    EXPECT_EQ(buyNextAffordableGun(), "") << "250 do not cover A";
    screen.engine.preferences().setInt("TOTALCOINS", 900);

    EXPECT_EQ(buyNextAffordableGun(), "A");
    EXPECT_EQ(screen.engine.preferences().getInt("A", 0), 1);
    EXPECT_EQ(screen.engine.preferences().getInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, 0), 1);
    EXPECT_EQ(screen.oneShots("unlock"), 1u);
    EXPECT_EQ(buyNextAffordableGun(), "B") << "the 600 left once A is paid cover B";
    EXPECT_EQ(buyNextAffordableGun(), "") << "every gun is owned";
    screen.runFor(1.0);
    EXPECT_EQ(screen.totalCoins(), 100);
    EXPECT_EQ(screen.engine.preferences().getInt(Tarnwick::PreferenceKey::SELECTED_CHARACTER_PPK, 0), 2);
}

TEST(GunPurchase, AGunStillCountingIsNotPaidTwiceAndAnExpensiveNextGunWaits) {
    GunScreen screen({gunData("Pea", 0), gunData("A", 300), gunData("B", 800), gunData("C", 100)}, 1000);
    screen.open();
    EXPECT_EQ(buyNextAffordableGun(), "A");
    EXPECT_EQ(buyNextAffordableGun(), "") << "700 once A's count arrives: B waits, and C is not next";
    screen.runFor(1.0);
    EXPECT_EQ(screen.totalCoins(), 700);
}

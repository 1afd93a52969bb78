/*
 * Pins down how the level data types behave: the defaults of fresh records, which table entry
 * covers a level, and how random draws treat their bounds. LevelConfig::Find picks an entry from a
 * table, DrawExtraBullet draws from that entry's range, and TargetData::Draw turns a TargetConfig
 * range into concrete values. Ranges are half-open throughout, so an upper bound is left out
 * unless it equals the lower one in a draw. The random tests use fixed seeds, which makes each run
 * repeatable.
 */
#include "data/BackgroundSelectionData.h"
#include "data/EnvironmentType.h"
#include "data/LevelConfig.h"
#include "data/PreferenceKey.h"
#include "data/RotateDirection.h"
#include "data/TargetData.h"
#include "data/TargetSize.h"
#include "platform/base/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using namespace Tarnwick;

LevelConfig entry(int minLevel, int maxLevel, int minExtraBullet = 2) {
    return LevelConfig({.minLevel = minLevel, .maxLevel = maxLevel, .minExtraBullet = minExtraBullet});
}

TEST(LevelConfigTest, NewRecordsHoldTheirDefaults) {
    const LevelConfig level;
    EXPECT_EQ(level.MinLevel(), 1);
    EXPECT_EQ(level.MaxLevel(), 1);
    EXPECT_EQ(level.MinExtraBullet(), 2);
    EXPECT_EQ(level.MaxExtraBullet(), 6);
    EXPECT_EQ(level.BackgroundMusicClip().AudioClip(), nullptr);
    EXPECT_TRUE(level.ListTargetConfig().empty());

    const TargetConfig ring;
    EXPECT_EQ(ring.RotateDirection(), RotateDirection::CLOCK_WISE);
    EXPECT_EQ(ring.TargetSize(), TargetSize::SMALL);
    EXPECT_EQ(ring.MinTargetPieceNumber(), 1);
    EXPECT_EQ(ring.MaxTargetPieceNumber(), 1);
    EXPECT_EQ(ring.CoinNumber(), 2);
    EXPECT_EQ(ring.MinTargetRotatingSpeed(), 10.0f);
    EXPECT_EQ(ring.MaxTargetRotatingSpeed(), 50.0f);
    EXPECT_EQ(ring.TargetColor(), engine::Color::white());

    // Unlike a TargetConfig, whose defaults describe a usable white ring, an undrawn TargetData is
    // all zeros with a fully transparent colour.
    const TargetData data;
    EXPECT_EQ(data.RotatingSpeed(), 0.0f);
    EXPECT_EQ(data.RotateDirection(), RotateDirection::CLOCK_WISE);
    EXPECT_EQ(data.TargetPieceNumber(), 0);
    EXPECT_EQ(data.CoinNumber(), 0);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(data.TargetColor(), (engine::Color{0, 0, 0, 0}));

    const BackgroundSelectionData background;
    EXPECT_EQ(background.BackgroundObject(), nullptr);
}

TEST(LevelConfigTest, AnEntryCoversItsLowerBoundButNotItsUpperBound) {
    // The two entries meet at 10: level 9 still belongs to the first, 10 to the second, and 20 to
    // neither. Comparing addresses also shows that Find returns a pointer into the caller's table,
    // so the result lives no longer than the table does.
    const std::vector<LevelConfig> table = {entry(5, 10), entry(10, 20)};
    EXPECT_EQ(LevelConfig::Find(table, 4), nullptr);
    EXPECT_EQ(LevelConfig::Find(table, 5), &table[0]);
    EXPECT_EQ(LevelConfig::Find(table, 9), &table[0]);
    EXPECT_EQ(LevelConfig::Find(table, 10), &table[1]);
    EXPECT_EQ(LevelConfig::Find(table, 20), nullptr);
}

TEST(LevelConfigTest, EqualBoundsCoverNoLevel) {
    // The default entry runs from 1 to 1, so level 1 passes its lower bound but fails the excluded
    // upper one; 3 to 3 fails in the same way.
    const std::vector<LevelConfig> table = {LevelConfig(), entry(3, 3)};
    for (int level : {0, 1, 2, 3}) EXPECT_EQ(LevelConfig::Find(table, level), nullptr) << level;
}

TEST(LevelConfigTest, TheEarlierOfTwoOverlappingEntriesWins) {
    // Level 2 lies in all three entries and goes to the first. Level 3 is past the first entry's
    // end but inside the other two, so the second takes it.
    const std::vector<LevelConfig> table = {entry(1, 3), entry(1, 10, 0), entry(2, 5)};
    EXPECT_EQ(LevelConfig::Find(table, 2), &table[0]);
    EXPECT_EQ(LevelConfig::Find(table, 3), &table[1]);
}

TEST(LevelConfigTest, DefaultExtraBulletRangeGivesTwoToFive) {
    engine::Random random(9);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(LevelConfig().DrawExtraBullet(random));
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
}

TEST(LevelConfigTest, PieceNumberIsDrawnWithoutItsUpperBound) {
    engine::Random random(1);
    const TargetConfig range({.minTargetPieceNumber = 4, .maxTargetPieceNumber = 8});
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(TargetData::Draw(range, random).TargetPieceNumber());
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6, 7}));

    // With equal bounds there is no value below the upper one, so the draw has to return the bound
    // itself.
    const TargetConfig exact({.minTargetPieceNumber = 6, .maxTargetPieceNumber = 6});
    for (int i = 0; i < 20; ++i) EXPECT_EQ(TargetData::Draw(exact, random).TargetPieceNumber(), 6);
}

TEST(LevelConfigTest, DrawCopiesTheFixedFieldsAndDrawsSpeedBeforePieces) {
    const TargetConfig ring({.rotateDirection = RotateDirection::ANTI_CLOCK_WISE,
                             .targetSize = TargetSize::BIG,
                             .minTargetPieceNumber = 3,
                             .maxTargetPieceNumber = 30,
                             .coinNumber = 5,
                             .minTargetRotatingSpeed = 20.0f,
                             .maxTargetRotatingSpeed = 80.0f,
                             .targetColor = {0.25f, 0.5f, 0.75f, 1.0f}});
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        engine::Random random(seed);
        const TargetData data = TargetData::Draw(ring, random);
        // A second generator with the same seed repeats the draws by hand, speed first and then
        // pieces. Swapping the two inside Draw, or adding a draw ahead of them, would shift the
        // sequence and break the exact comparisons.
        engine::Random replay(seed);
        const float speed = replay.range(20.0f, 80.0f);
        const int pieces = replay.range(3, 30);
        EXPECT_EQ(data.RotatingSpeed(), speed);
        EXPECT_EQ(data.TargetPieceNumber(), pieces);
        EXPECT_EQ(data.RotateDirection(), RotateDirection::ANTI_CLOCK_WISE);
        EXPECT_EQ(data.CoinNumber(), 5);  // more coins than pieces is the ring's to cap
        EXPECT_EQ(data.TargetColor(), (engine::Color{0.25f, 0.5f, 0.75f, 1.0f}));
    }
}

TEST(LevelConfigTest, EnumerationsKeepTheirNumbersAndNames) {
    EXPECT_EQ(static_cast<int>(EnvironmentType::CELEMENTRY), 2);
    EXPECT_EQ(static_cast<int>(TargetSize::BIG), 3);
    EXPECT_EQ(static_cast<int>(RotateDirection::ANTI_CLOCK_WISE), 1);
    const char* environments[] = {"FOREST", "DESERT", "CELEMENTRY", "SNOWY", "SPRING"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(EnvironmentTypeName(static_cast<EnvironmentType>(i)), environments[i]);
        EXPECT_EQ(EnvironmentTypeFromName(environments[i]), static_cast<EnvironmentType>(i));
    }
    EXPECT_EQ(EnvironmentTypeName(static_cast<EnvironmentType>(5)), "");
    EXPECT_EQ(EnvironmentTypeName(static_cast<EnvironmentType>(-1)), "");
    // Lookup by name is exact: the accepted spelling is CELEMENTRY, and case matters.
    EXPECT_EQ(EnvironmentTypeFromName("CEMETERY"), std::nullopt);
    EXPECT_EQ(EnvironmentTypeFromName("forest"), std::nullopt);
    EXPECT_EQ(TargetSizeName(TargetSize::MEDIUM), "MEDIUM");
    EXPECT_EQ(RotateDirectionFromName("ANTI_CLOCK_WISE"), RotateDirection::ANTI_CLOCK_WISE);
}

TEST(LevelConfigTest, FixedPreferenceKeysDifferFromEachOther) {
    // The set compares the keys by their text, so two keys sharing a string would collapse into
    // one and bring the size below 7.
    const std::set<std::string_view> keys = {
        PreferenceKey::SAVED_LEVEL_PPK,     PreferenceKey::SELECTED_CHARACTER_PPK,
        PreferenceKey::SAVED_USER_NAME_PPK, PreferenceKey::SOUND_PPK,
        PreferenceKey::MUSIC_PPK,           PreferenceKey::SIDES_HINT_SEEN_PPK,
        PreferenceKey::VIBRATION_PPK};
    EXPECT_EQ(keys.size(), 7u);
    EXPECT_EQ(PreferenceKey::SAVED_LEVEL_PPK, "TARNWICK_SAVED_LEVEL");
    EXPECT_EQ(PreferenceKey::SELECTED_CHARACTER_PPK, "TARNWICK_CURRENT_CHARACTER");
}

}  // namespace

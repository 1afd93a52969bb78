// The ScoreStore contract, held by both backends: the same posts give the same rankings.
#include "StoreBackend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace leaderboard {
namespace {

using test::BackendKind;

// Holds each backend to the same tests, written against the ScoreStore interface alone, so a
// backend that ranks, refuses or times posts differently fails here. Posts go in by a board's
// write code, while rankings and removals go by its read code. Each test begins with kBoard added
// and empty; kOtherBoard stays unknown until a test adds it, and some tests rely on that for the
// unknown-board outcome. Two tests race threads against one store, and the later ones check the
// limit on rises and the removal of names.
const BoardCodes kBoard{"boardAwrite_0000000000000000000000000000000A", "00000000000000000000000a"};
const BoardCodes kOtherBoard{"boardBwrite_0000000000000000000000000000000B", "00000000000000000000000b"};

class LeaderboardStoreTest : public testing::TestWithParam<BackendKind> {
  protected:
    void SetUp() override {
        store_ = backend_.open();
        ASSERT_TRUE(store_->addBoard(kBoard));
    }

    void post(std::string_view name, std::int32_t level, const BoardCodes& board = kBoard) {
        // ASSERT_EQ leaves only this helper, not the test that called it: the test goes on, marked
        // as failed.
        ASSERT_EQ(store_->post(board.writeCode, name, level), ScoreStore::PostOutcome::Kept) << name;
    }

    std::vector<ScoreEntry> ranking(std::size_t count = 100, const BoardCodes& board = kBoard) {
        // An unknown board becomes an entry with level -1, so it cannot pass for a board that is
        // merely empty.
        return store_->ranking(board.readCode, count).value_or(std::vector<ScoreEntry>{{"(no board)", -1}});
    }

    // Declared before store_ and so destroyed after it. The scores live here, which lets a test
    // drop the store and open it again.
    test::StoreBackend backend_{GetParam()};
    std::unique_ptr<ScoreStore> store_;
};

TEST_P(LeaderboardStoreTest, NewBoardIsEmptyAndUnknownCodesAreUnknown) {
    EXPECT_EQ(ranking(), std::vector<ScoreEntry>{});
    EXPECT_EQ(store_->post(kOtherBoard.writeCode, "Ann", 3), ScoreStore::PostOutcome::UnknownBoard);
    EXPECT_EQ(store_->ranking(kOtherBoard.readCode, 10), std::nullopt);
    EXPECT_EQ(ranking(), std::vector<ScoreEntry>{}) << "the post to an unknown board stored nothing";
}

struct PostSequence {
    const char* what;
    // Made in this order, on a board that no other row uses.
    std::vector<ScoreEntry> posts;
    // What the board must hold afterwards, in rank order.
    std::vector<ScoreEntry> ranking;
};

TEST_P(LeaderboardStoreTest, EachNameKeepsItsHighestLevel) {
    const PostSequence cases[] = {
        {"higher level replaces", {{"Ann", 3}, {"Ann", 9}}, {{"Ann", 9}}},
        {"lower level is ignored", {{"Bob", 9}, {"Bob", 3}}, {{"Bob", 9}}},
        {"same level twice", {{"Cy", 4}, {"Cy", 4}}, {{"Cy", 4}}},
        {"level 0 is kept", {{"Dee", 0}}, {{"Dee", 0}}},
        {"largest level", {{"Eve", 2147483647}, {"Eve", 1}}, {{"Eve", 2147483647}}},
        {"names are case-sensitive", {{"fay", 5}, {"Fay", 2}}, {{"fay", 5}, {"Fay", 2}}},
    };
    for (const PostSequence& c : cases) {
        SCOPED_TRACE(c.what);
        BoardCodes board = drawBoardCodes();
        ASSERT_TRUE(store_->addBoard(board));
        for (const ScoreEntry& entry : c.posts) post(entry.name, entry.level, board);
        EXPECT_EQ(ranking(100, board), c.ranking);
    }
}

TEST_P(LeaderboardStoreTest, RanksByLevelThenByNameBytes) {
    // Posted neither in the expected order nor in its reverse, so ranking by arrival would show.
    for (const char* name : {"bea", "Zed", "abe", "Amy", "_x", "[y", "Al Bo", "Al.Bo"}) post(name, 5);
    post("Top", 6);
    post("Low", 1);
    // Within level 5, ascending bytes: " " < "." < upper case < "[" < "_" < lower case.
    const std::vector<ScoreEntry> expected = {{"Top", 6}, {"Al Bo", 5}, {"Al.Bo", 5}, {"Amy", 5}, {"Zed", 5},
                                              {"[y", 5},  {"_x", 5},    {"abe", 5},   {"bea", 5}, {"Low", 1}};
    EXPECT_EQ(ranking(), expected);
}

TEST_P(LeaderboardStoreTest, RankingStopsAtTheCount) {
    // Level 1 belongs to B, as 'A' + 1, and level 7 to H. There are seven names, so a count of
    // 1000 still gives seven entries.
    for (int level = 1; level <= 7; ++level) post(std::string(1, static_cast<char>('A' + level)), level);
    const std::vector<ScoreEntry> top3 = {{"H", 7}, {"G", 6}, {"F", 5}};
    EXPECT_EQ(ranking(3), top3);
    EXPECT_EQ(ranking(1), (std::vector<ScoreEntry>{{"H", 7}}));
    EXPECT_EQ(ranking(1000).size(), 7u);
}

TEST_P(LeaderboardStoreTest, BoardsAreSeparate) {
    ASSERT_TRUE(store_->addBoard(kOtherBoard));
    post("Ann", 4);
    post("Ann", 8, kOtherBoard);
    post("Bob", 1, kOtherBoard);
    EXPECT_EQ(ranking(), (std::vector<ScoreEntry>{{"Ann", 4}}));
    EXPECT_EQ(ranking(100, kOtherBoard), (std::vector<ScoreEntry>{{"Ann", 8}, {"Bob", 1}}));
}

TEST_P(LeaderboardStoreTest, ACodeInUseIsNotTakenTwice) {
    // Each pair repeats just one of kBoard's codes and must be refused whole. The checks below use
    // the other code of each pair, which would be known if half a board had been stored.
    EXPECT_FALSE(store_->addBoard({kBoard.writeCode, kOtherBoard.readCode}));
    EXPECT_FALSE(store_->addBoard({kOtherBoard.writeCode, kBoard.readCode}));
    EXPECT_EQ(store_->post(kOtherBoard.writeCode, "Ann", 1), ScoreStore::PostOutcome::UnknownBoard);
    EXPECT_EQ(store_->ranking(kOtherBoard.readCode, 10), std::nullopt);
}

TEST_P(LeaderboardStoreTest, ScoresOutliveTheStoreObject) {
    post("Ann", 4);
    // The first store object is gone before the second opens, so the ranking can come only from
    // what the backend keeps.
    store_.reset();
    store_ = backend_.open();
    EXPECT_EQ(ranking(), (std::vector<ScoreEntry>{{"Ann", 4}}));
}

// Many threads race to post levels for the same few names; each name must end at its highest level.
TEST_P(LeaderboardStoreTest, RacingPostsLeaveTheHighestLevel) {
    constexpr int kThreads = 8, kPostsPerThread = 200;
    const std::vector<std::string> names = {"Ann", "Bob", "Cy"};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPostsPerThread; ++i) {
                // Every thread climbs and falls, so a lost update would show as a lower final level.
                const int level = (i * 37 + t * 11) % 1000;
                // With t = 0, i = 27 posts level 999 and i = 28 falls back to 36. The name changes
                // with each i, so the threads keep meeting on the same three.
                store_->post(kBoard.writeCode, names[i % names.size()], level);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Walks the same formula again on one thread to find each name's highest level. -1 lies below
    // every posted level, so the first one always replaces it.
    std::vector<int> highest(names.size(), -1);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kPostsPerThread; ++i) {
            highest[i % names.size()] = std::max(highest[i % names.size()], (i * 37 + t * 11) % 1000);
        }
    }
    const std::vector<ScoreEntry> entries = ranking();
    ASSERT_EQ(entries.size(), names.size());
    for (const ScoreEntry& entry : entries) {
        const auto at = std::find(names.begin(), names.end(), entry.name) - names.begin();
        EXPECT_EQ(entry.level, highest[at]) << entry.name;
    }
}

// Posts racing to two boards, refused and kept ones mixed, so that many arrive at a store together:
// each must get its own outcome and land on its own board.
TEST_P(LeaderboardStoreTest, PostsArrivingTogetherEachGetTheirOwnOutcome) {
    using Outcome = ScoreStore::PostOutcome;
    ASSERT_TRUE(store_->addBoard(kOtherBoard));
    const BoardCodes* boards[] = {&kBoard, &kOtherBoard};
    constexpr int kThreads = 8, kPostsPerThread = 60;
    const RaiseRule slowRule{1000, 1000000};  // a name already held may not rise at all yet
    for (const BoardCodes* board : boards) {
        // The posts below start at level 5, so each one for a held name is a rise from 1.
        for (int t = 0; t < kThreads; ++t) post("Held" + std::to_string(t), 1, *board);
    }
    std::vector<std::thread> threads;
    std::atomic<int> wrong = 0;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPostsPerThread; ++i) {
                // i modulo 4 settles board and kind: 0 is a rise and 1 a new name on kBoard, 2 a
                // rise and 3 a new name on kOtherBoard. Neighbouring posts thus differ in board or
                // in expected outcome, and a mix-up between them shows.
                const BoardCodes& board = *boards[(i / 2) % 2];
                const bool rise = i % 2 == 0;
                // The number makes each new name unique and carries i: thread 3 at i = 7 posts
                // New3007. This works as long as i stays below 1000.
                const std::string name =
                    rise ? "Held" + std::to_string(t) : "New" + std::to_string(t * 1000 + i);
                const Outcome outcome = store_->post(board.writeCode, name, 5 + i, slowRule);
                // Mismatches are counted in an atomic and judged once after the join, not asserted
                // on the threads.
                if (outcome != (rise ? Outcome::Implausible : Outcome::Kept)) ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
    for (const BoardCodes* board : boards) {
        const std::vector<ScoreEntry> entries = ranking(1000, *board);
        // One post in four adds a name to a given board: 8 held names and 8 * 60 / 4 = 120 new
        // ones make 128, well under the count of 1000 asked for.
        EXPECT_EQ(entries.size(), kThreads + kThreads * kPostsPerThread / 4);
        for (const ScoreEntry& entry : entries) {
            if (entry.name.starts_with("Held")) {
                // The refused rises must have left the first level in place.
                EXPECT_EQ(entry.level, 1) << entry.name;
            } else {
                // Takes i back out of the name: New3007 gives 7, so it belongs on boards[(7 / 2) %
                // 2], which is boards[1], with level 5 + 7 = 12.
                const int i = std::stoi(entry.name.substr(3)) % 1000;
                EXPECT_EQ(boards[(i / 2) % 2], board) << entry.name << " landed on the other board";
                EXPECT_EQ(entry.level, 5 + i) << entry.name;
            }
        }
    }
}

// One name's posts in order, each at a time (ms) under a rule of one level per second.
TEST_P(LeaderboardStoreTest, ALevelRisesNoFasterThanTheRuleAllows) {
    using Outcome = ScoreStore::PostOutcome;
    struct Step {
        std::int64_t atMs;
        // The level offered, which may differ from the one held afterwards.
        std::int32_t level;
        Outcome outcome;
        std::int32_t held;  // the name's level afterwards
        const char* why;
    };
    // Each step builds on the level and the rise time the earlier ones left, so their order
    // matters. Only whole levels count: 1500 ms after the entry at 100000 allow one, so 42 is
    // refused and 41 kept. The spare half second is not saved, because the time restarts at 101500
    // and not at 101000; that is why 102000 allows nothing and 102500 allows one.
    const Step steps[] = {
        {100000, 40, Outcome::Kept, 40, "a new name enters at any level"},
        {101500, 42, Outcome::Implausible, 40, "two levels in 1.5 s"},
        {101500, 41, Outcome::Kept, 41, "one level in 1.5 s"},
        {102000, 42, Outcome::Implausible, 41, "the time counts from the last rise"},
        {102000, 30, Outcome::Kept, 41, "a lower level is no rise"},
        {102500, 42, Outcome::Kept, 42, "a lower post did not restart the time"},
        {102400, 43, Outcome::Implausible, 42, "a clock behind the last rise allows none"},
        {112500, 52, Outcome::Kept, 52, "ten levels in ten seconds"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        EXPECT_EQ(store_->post(kBoard.writeCode, "Ann", step.level, RaiseRule{step.atMs, 1000}),
                  step.outcome);
        // Checked besides the outcome, because a lower level is answered with Kept although the
        // held level does not change.
        EXPECT_EQ(ranking(), (std::vector<ScoreEntry>{{"Ann", step.held}}));
    }
    // One millisecond after the last rise the level goes up by 8948. The 0 milliseconds per level
    // switch the limit off.
    EXPECT_EQ(store_->post(kBoard.writeCode, "Ann", 9000, RaiseRule{112501, 0}), Outcome::Kept)
        << "without a rule any rise is allowed";
}

TEST_P(LeaderboardStoreTest, TheKeeperRemovesANameAndItMayComeBack) {
    post("Ann", 4);
    post("Bob", 2);
    using Outcome = ScoreStore::RemoveOutcome;
    // Removal takes the read code, where posting takes the write code.
    EXPECT_EQ(store_->removeName(kBoard.readCode, "Ann"), Outcome::Removed);
    EXPECT_EQ(ranking(), (std::vector<ScoreEntry>{{"Bob", 2}}));
    EXPECT_EQ(store_->removeName(kBoard.readCode, "Ann"), Outcome::NoSuchName);
    EXPECT_EQ(store_->removeName(kBoard.readCode, "bob"), Outcome::NoSuchName) << "names are case-sensitive";
    EXPECT_EQ(store_->removeName(kOtherBoard.readCode, "Bob"), Outcome::UnknownBoard);
    // Level 1 is below the 4 held before the removal. Had the old entry survived, this post would
    // still be Kept, but the ranking at the end would show Ann at 4.
    EXPECT_EQ(store_->post(kBoard.writeCode, "Ann", 1, RaiseRule{5000, 1000}), ScoreStore::PostOutcome::Kept);
    // Same time as the new entry, so no time has passed and no rise from 1 is allowed yet.
    EXPECT_EQ(store_->post(kBoard.writeCode, "Ann", 3, RaiseRule{5000, 1000}),
              ScoreStore::PostOutcome::Implausible)
        << "a name that comes back keeps to the rule from its new entry";
    EXPECT_EQ(ranking(), (std::vector<ScoreEntry>{{"Bob", 2}, {"Ann", 1}}));
}

// Runs each TEST_P above once for every backend in kBothBackends; the fixture gets its backend
// through GetParam, and backendName supplies the suffix of the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardStoreTest, test::kBothBackends, test::backendName);

}  // namespace
}  // namespace leaderboard

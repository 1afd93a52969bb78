// The invariant checks of debug builds: SPINSHOT_ASSERT stops at the first broken invariant with one
// line that names it, and costs nothing in release builds. The death tests run where the checks are
// compiled in (scripts/test's debug build with clang).
#include "platform/base/Assert.h"
#include "platform/core/Task.h"

#include <gtest/gtest.h>

namespace {

#define SKIP_WITHOUT_ASSERTIONS() \
    if (!engine::kAssertionsChecked) GTEST_SKIP() << "a release build: invariants are not checked"

bool countedTrue(int& evaluations) {
    ++evaluations;
    return true;
}

}  // namespace

TEST(Assertions, TheConditionIsEvaluatedOnlyWhereItIsChecked) {
    int evaluations = 0;
    SPINSHOT_ASSERT(countedTrue(evaluations), "held");
    SPINSHOT_ASSERT(countedTrue(evaluations), "held again");
    EXPECT_EQ(evaluations, engine::kAssertionsChecked ? 2 : 0);
}

TEST(Assertions, ABrokenInvariantStopsWithItsMessageConditionAndPlace) {
    SKIP_WITHOUT_ASSERTIONS();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int pieces = 3;
    EXPECT_DEATH(
        SPINSHOT_ASSERT(pieces == 4, "a ring has four pieces"),
        "^assertion failed: a ring has four pieces \\(pieces == 4\\) at .*AssertionsTest\\.cpp:[0-9]+\n");
}

TEST(Assertions, ACoroutineFrameReleasedTwiceStopsADebugBuild) {
    SKIP_WITHOUT_ASSERTIONS();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr std::size_t kFrameBytes = 200;
    EXPECT_DEATH(
        {
            void* frame = engine::Task::promise_type::operator new(kFrameBytes);
            engine::Task::promise_type::operator delete(frame, kFrameBytes);
            engine::Task::promise_type::operator delete(frame, kFrameBytes);
        },
        "a coroutine frame is released once");
}

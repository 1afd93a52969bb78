#pragma once
// SPINSHOT_ASSERT(condition, "what went wrong") states an invariant that the code after it relies on,
// where a broken one would not fail but corrupt data silently (a task resumed twice, a pooled object
// handed to two users, a commit writing keys the table no longer holds).
//
// Checked in debug builds (no NDEBUG): a broken invariant writes one line to standard error,
//   assertion failed: <message> (<condition>) at <file>:<line>
// and aborts, so the first wrong step is where the program stops. Release builds pay nothing: the
// condition is compiled (it stays correct code) but never evaluated.
namespace engine {

#ifdef NDEBUG
inline constexpr bool kAssertionsChecked = false;
#else
inline constexpr bool kAssertionsChecked = true;
#endif

[[noreturn]] void assertionFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace engine

#ifdef NDEBUG
#define SPINSHOT_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#else
#define SPINSHOT_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0) : ::engine::assertionFailed(#condition, message, __FILE__, __LINE__))
#endif

// The rules that keep odd input away from the stores: names, levels, escaped segments, code forms.
#include "leaderboard/BoardCodes.h"
#include "leaderboard/LevelText.h"
#include "leaderboard/PathSegment.h"
#include "leaderboard/PlayerName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace leaderboard {
namespace {

// Runs tables of ordinary and odd input through the functions that check or decode names, levels,
// path segments and board codes. In the tables each row pairs an input with the expected answer,
// and a loop compares the two under a SCOPED_TRACE that tells which row failed. Functions that
// turn text into a value answer with an empty optional when they refuse it, written {} in the
// rows. The last test draws codes instead and holds them to the same form checks.
struct NameCase {
    // A std::string and not a C string, because one row holds a NUL byte: built with the length 3
    // it is a, NUL, b, where a plain literal would end after the a.
    std::string name;
    bool accepted;
    const char* why;
};

TEST(LeaderboardNameRule, AcceptsWhatTheGameSavesAndNothingThatBreaksTheRanking) {
    const NameCase cases[] = {
        {"Al", true, "two letters"},
        {"a", true, "one letter: the game saves \"a\" when \"a \" was typed"},
        {"J.R. Smith", true, "letters joined by full stops and single spaces"},
        {"a  b", true, "two spaces inside"},
        {"snake_case", true, "underscore, in the range A-z"},
        {"[x]^`\\", true, "the six characters between Z and a"},
        {"Zed.", true, "ends in a full stop"},
        {std::string(kMaxNameBytes, 'n'), true, "longest"},
        {"", false, "empty"},
        {std::string(kMaxNameBytes + 1, 'n'), false, "too long"},
        {"a|b", false, "vertical bar: the ranking's field separator"},
        {"a\tb", false, "tab"},
        {"a\nb", false, "line feed: the ranking's line separator"},
        {"a\rb", false, "carriage return"},
        {"a\vb", false, "vertical tab"},
        {"a\fb", false, "form feed"},
        {"ab ", false, "trailing space: the game trims it"},
        {" ab", false, "leading space"},
        {".ab", false, "leading full stop"},
        {"a1", false, "digit"},
        {"7up", false, "leading digit"},
        {"a+b", false, "plus sign"},
        {"a{b", false, "just above z"},
        {"@ab", false, "just below A"},
        {"J\xc3\xa9r\xc3\xb4me", false, "letters outside ASCII"},
        {std::string("a\0b", 3), false, "NUL byte"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(isAcceptedName(c.name), c.accepted);
    }
}

struct LevelCase {
    std::string text;
    // Empty means refused, which keeps a valid level 0 apart from no level at all.
    std::optional<std::int32_t> level;
};

// Leading zeros pass only up to a point: "0012" gives 12, but the longer "00000000001" is refused
// although its value is 1.
TEST(LeaderboardLevelRule, AcceptsDecimalLevelsFromZeroToTheLargestInt) {
    const LevelCase cases[] = {
        {"0", 0},           {"7", 7},
        {"0012", 12},       {"2147483647", 2147483647},
        {"2147483648", {}}, {"99999999999", {}},
        {"-1", {}},         {"+5", {}},
        {"", {}},           {" 5", {}},
        {"5 ", {}},         {"1.5", {}},
        {"1e3", {}},        {"x", {}},
        {"0x10", {}},       {"00000000001", {}},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE("level text \"" + c.text + "\"");
        EXPECT_EQ(parseLevel(c.text), c.level);
    }
}

struct SegmentCase {
    std::string segment;
    // Empty for a broken escape. An empty segment is no error and decodes to an empty string.
    std::optional<std::string> decoded;
};

// Decoding judges the escapes only: "a%0ab" yields a line feed and "a%7cb" a vertical bar, both of
// which the name rule above refuses. A decoded segment is therefore not yet an accepted name.
TEST(LeaderboardPathSegment, UndoesTheGamesEscaping) {
    const SegmentCase cases[] = {
        {"Ann", "Ann"},     {"Bob+Z.", "Bob Z."}, {"a%7cb", "a|b"}, {"a%7Cb", "a|b"},
        {"a%2bb", "a+b"},  // an escaped plus is a plus, not a space
        {"%5b_%5d", "[_]"}, {"a%0ab", "a\nb"},    {"", ""},         {"a%", {}},
        {"a%4", {}},        {"a%zz", {}},         {"a%g1", {}},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE("segment \"" + c.segment + "\"");
        EXPECT_EQ(decodePathSegment(c.segment), c.decoded);
    }
}

TEST(LeaderboardBoardCodes, FormsAreTheGameSettingsForms) {
    EXPECT_TRUE(isWriteCodeForm(std::string(44, 'A')));
    // 26 small letters, 10 capitals, an underscore and 7 digits: 44 characters that show each
    // allowed kind.
    EXPECT_TRUE(isWriteCodeForm("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ_0123456"));
    EXPECT_FALSE(isWriteCodeForm(std::string(43, 'A')));
    EXPECT_FALSE(isWriteCodeForm(std::string(45, 'A')));
    // The length is right at 43 + 1, so only the hyphen can cause the refusal.
    EXPECT_FALSE(isWriteCodeForm(std::string(43, 'A') + "-"));
    EXPECT_TRUE(isReadCodeForm("0123456789abcdef01234567"));
    EXPECT_FALSE(isReadCodeForm("0123456789ABCDEF01234567"));
    EXPECT_FALSE(isReadCodeForm("0123456789abcdef0123456"));
    // 23 hex digits and a g make the full 24, so the length is not what fails here.
    EXPECT_FALSE(isReadCodeForm("0123456789abcdef0123456g"));
}

TEST(LeaderboardBoardCodes, DrawnCodesHaveTheirFormsAndDiffer) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const BoardCodes codes = drawBoardCodes();
        EXPECT_TRUE(isWriteCodeForm(codes.writeCode)) << "draw " << i;
        EXPECT_TRUE(isReadCodeForm(codes.readCode)) << "draw " << i;
        seen.insert(codes.writeCode);
        seen.insert(codes.readCode);
    }
    // The set drops duplicates: 100 draws of two codes leave 200 entries only if no code came up
    // twice.
    EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
}  // namespace leaderboard

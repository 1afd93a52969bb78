#pragma once
// The persistent key-value store of the player's progress: 32-bit integers and strings under text keys.
//
// Reads come from memory and never fail: an absent key, or a key holding the other type, yields the
// caller's default; a text that is plainly a whole number ("1234") reads as that number too. Writes are
// committed from flush(), from the end of the frame after commitAtEndOfFrame(), and within one second
// without either, as long as the frame loop calls tick(). A store on a disk commits off the frame, so
// that no frame waits for it: a commit is durable moments after it was asked for (waitForAskedCommits).
// Every operation is safe from any thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using PreferenceValue = std::variant<std::int32_t, std::string>;

class PreferenceStore {
  public:
    virtual ~PreferenceStore() = default;

    virtual bool hasKey(std::string_view key) const = 0;
    virtual std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
    virtual std::string getString(std::string_view key, std::string_view defaultValue = "") const = 0;
    // A write replaces the key's value, whichever type it held before.
    virtual void setInt(std::string_view key, std::int32_t value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;

    // Commits every pending write now, in one commit (handed over now, written moments later when the
    // store commits off the frame).
    virtual void flush() = 0;
    // Commits every write of this frame at its end, in one commit: for the events a player would mind
    // losing (a won level, claimed coins, a purchase), so that all of the event's writes land together.
    virtual void commitAtEndOfFrame() = 0;
    // Called by the frame loop between frames with the real time since the last call.
    virtual void tick(double realSeconds) = 0;
    // Waits, at most `seconds` of real time, until every commit that flush() or commitAtEndOfFrame()
    // asked for is durable; true when it is. For what reports progress as saved (the bot's lines, the
    // driver's answers); the game itself never waits. A store that commits at once has nothing to wait for.
    virtual bool waitForAskedCommits(double /*seconds*/) { return true; }

    // Every key and its value, in no particular order (tools and the scripted driver list them).
    virtual void forEachEntry(
        const std::function<void(std::string_view, const PreferenceValue&)>& visit) const = 0;
};

}  // namespace engine

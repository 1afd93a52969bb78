#include "leaderboard/RankingCache.h"

#include <mutex>

namespace leaderboard {

RankingCache::Text RankingCache::get(std::string_view readCode, Clock::time_point now, const Build& build) {
    if (refresh_.count() == 0) {
        std::optional<std::string> text = build();
        return text ? std::make_shared<const std::string>(std::move(*text)) : nullptr;
    }
    Entry* entry = nullptr;
    {
        std::shared_lock lock(mutex_);
        const auto found = entries_.find(std::string(readCode));
        if (found != entries_.end()) {
            entry = found->second.get();
            const Clock::time_point builtAt(Clock::duration(entry->builtAt.load()));
            if (now - builtAt < refresh_) return entry->text;
            // Stale: one reader builds it again, the others take the text before it meanwhile.
            if (entry->building.exchange(true)) return entry->text;
        }
    }
    if (entry != nullptr) return rebuild(*entry, now, build);
    std::optional<std::string> text = build();
    if (!text) return nullptr;
    auto made = std::make_unique<Entry>();
    made->text = std::make_shared<const std::string>(std::move(*text));
    made->builtAt = now.time_since_epoch().count();
    const Text result = made->text;
    std::unique_lock lock(mutex_);
    entries_.try_emplace(std::string(readCode), std::move(made));
    return result;
}

RankingCache::Text RankingCache::rebuild(Entry& entry, Clock::time_point now, const Build& build) {
    std::optional<std::string> text;
    try {
        text = build();
    } catch (...) {
        entry.building = false;
        throw;
    }
    // Boards are never removed, so the code still names a board; a store that lost it says nullopt,
    // and the board is answered as unknown from then on.
    Text built = text ? std::make_shared<const std::string>(std::move(*text)) : nullptr;
    std::unique_lock lock(mutex_);
    entry.text = built;
    entry.builtAt = now.time_since_epoch().count();
    entry.building = false;
    return built;
}

}  // namespace leaderboard

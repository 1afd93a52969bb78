#include "leaderboard/ScoreStore.h"

#include <future>
#include <memory>

namespace leaderboard {

ScoreStore::PostOutcome ScoreStore::post(std::string_view writeCode, std::string_view name,
                                         std::int32_t level, const RaiseRule& rule) {
    // Shared with the callback: the store's thread may still be inside set_value when get() returns.
    const auto result = std::make_shared<std::promise<PostResult>>();
    std::future<PostResult> outcome = result->get_future();
    post(writeCode, name, level, rule, [result](PostResult posted) { result->set_value(std::move(posted)); });
    PostResult posted = outcome.get();
    if (const StoreError* error = std::get_if<StoreError>(&posted)) throw *error;
    return std::get<PostOutcome>(posted);
}

}  // namespace leaderboard

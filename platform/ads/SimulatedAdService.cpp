/*
 * Plays the part of an ad network with three queues of work: loads waiting for their due time, one
 * advert counting down, and notices waiting for the next update. Calls from the SDK side and the
 * viewer side only record work or change what is on screen; the callbacks run from the per-frame
 * update. That keeps a caller from being re-entered by its own request. Time is the sum of the
 * real seconds passed in, so nothing moves on unless the update is called.
 */
#include "platform/ads/SimulatedAdService.h"

#include <algorithm>
#include <utility>

namespace engine::ads {

std::optional<AdEnding> adEndingNamed(std::string_view word) {
    if (word == "finish") return AdEnding::Finished;
    if (word == "skip") return AdEnding::Skipped;
    if (word == "fail") return AdEnding::Failed;
    if (word == "close") return AdEnding::Closed;
    return std::nullopt;
}

SimulatedAdService::SimulatedAdService(AdSimulationConfig config) : config_(config), random_(config.seed) {}

bool SimulatedAdService::drawFill(AdKind kind) {
    const float rate = config_.fillRate(kind);
    if (rate >= 1.0f) return true;  // a draw of exactly 1 must not turn a sure fill down
    // With a rate of 0.25, a draw of 0.1 fills the load and a draw of 0.6 does not. A sure fill
    // returns above without using up a random number.
    return random_.range(0.0f, 1.0f) < rate;
}

void SimulatedAdService::requestLoad(AdKind kind, LoadAnswer answer) {
    ++loadRequests_[index(kind)];
    // Whether the load is filled is settled now, so the random draws follow the order of the
    // requests and not the order of delivery.
    loads_.push_back({nextSequence_++, nowSeconds_ + config_.loadSeconds, drawFill(kind), std::move(answer)});
}

bool SimulatedAdService::present(Presentation presentation) {
    // A refusal comes before the counter, so only adverts that reach the screen are counted, and
    // the refused ending handler is never called.
    if (showing_) return false;
    ++presentations_[index(presentation.kind)];
    ShowingAdvert view;
    view.kind = presentation.kind;
    view.network = std::move(presentation.network);
    view.placement = std::move(presentation.placement);
    view.testAdvert = presentation.testAdvert;
    view.lengthSeconds = config_.videoSeconds;
    view.secondsLeft = config_.videoSeconds;
    view.closable = presentation.kind != AdKind::Rewarded || config_.rewardedClosableEarly;
    showing_ = Showing{std::move(view), std::move(presentation.ended)};
    return true;
}

void SimulatedAdService::post(std::function<void()> notice) {
    notices_.push_back(std::move(notice));
}

void SimulatedAdService::showBanner(const void* owner, BannerDisplay display) {
    bannerOwner_ = owner;
    banner_ = std::move(display);
    banner_.visible = true;
}

void SimulatedAdService::hideBanner(const void* owner) {
    // The owner is compared by address only. If banner A was replaced by B, a late hide from A
    // leaves B on screen.
    if (owner == bannerOwner_) banner_.visible = false;
}

SimulatedAdService::EndResult SimulatedAdService::end(AdEnding how) {
    if (!showing_) return EndResult::NothingShowing;
    // Finished and Failed go through even when the advert is not closable.
    const bool leavesEarly = how == AdEnding::Skipped || how == AdEnding::Closed;
    if (leavesEarly && !showing_->view.closable) return EndResult::NotClosable;
    endShowing(how);
    return EndResult::Ended;
}

std::string SimulatedAdService::endByName(std::string_view action) {
    const std::optional<AdEnding> how = adEndingNamed(action);
    if (!how) return "unknown advert action (expected finish, skip, fail or close)";
    switch (end(*how)) {
        case EndResult::Ended:
            return "";
        case EndResult::NothingShowing:
            return "no advert is showing";
        case EndResult::NotClosable:
            return "this rewarded video cannot be left before its end";
    }
    return "";
}

void SimulatedAdService::endShowing(AdEnding how) {
    // The handler must be moved out before the reset, which destroys it. It runs later as a
    // notice, when the screen is already free, so it may present another advert.
    EndingHandler ended = std::move(showing_->ended);
    showing_.reset();
    if (ended) post([ended = std::move(ended), how] { ended(how); });
}

// The order matters: a countdown that reaches zero posts its ending before notices are delivered,
// so the SDK hears in the same update. A 5 second advert with updates of 0.5 seconds ends, and is
// reported, in the tenth.
void SimulatedAdService::update(float realSeconds) {
    nowSeconds_ += realSeconds;
    if (showing_) {
        showing_->view.secondsLeft = std::max(0.0f, showing_->view.secondsLeft - realSeconds);
        if (showing_->view.secondsLeft <= 0.0f) endShowing(AdEnding::Finished);
    }
    deliverNotices();
    answerDueLoads();
}

void SimulatedAdService::deliverNotices() {
    // What a notice posts in turn waits for the next update.
    const std::vector<std::function<void()>> due = std::exchange(notices_, {});
    for (const auto& notice : due) notice();
}

void SimulatedAdService::answerDueLoads() {
    // Requests made by an answer wait for a later update, even with no load time, so that an SDK
    // that asks again on every answer cannot keep one update going.
    const std::uint64_t firstUnseen = nextSequence_;
    for (;;) {
        // The search starts afresh each round because an answer may add loads, which can
        // invalidate iterators into the vector.
        const auto due = std::find_if(loads_.begin(), loads_.end(), [&](const PendingLoad& load) {
            return load.sequence < firstUnseen && load.dueSeconds <= nowSeconds_;
        });
        if (due == loads_.end()) return;
        // Taken out of the list before it is called, so a request made by the answer cannot
        // disturb the entry being run.
        PendingLoad load = std::move(*due);
        loads_.erase(due);
        if (load.answer) load.answer(load.filled);
    }
}

}  // namespace engine::ads

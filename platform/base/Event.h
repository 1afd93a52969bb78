#pragma once
// A process-wide event: handlers run synchronously, in subscription order, on every raise.
// Raising walks a snapshot of the handlers, so a handler may subscribe or unsubscribe others (or
// itself) while the event is being raised; the change applies from the next raise. The handler list is
// copied when it changes, not when the event is raised: raising allocates nothing.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    // `owner` identifies the subscription for unsubscribe(owner).
    void subscribe(const void* owner, Handler handler) {
        auto changed = std::make_shared<std::vector<Entry>>(*handlers_);
        changed->push_back({owner, std::move(handler)});
        handlers_ = std::move(changed);
    }
    void unsubscribe(const void* owner) {
        auto changed = std::make_shared<std::vector<Entry>>(*handlers_);
        std::erase_if(*changed, [owner](const Entry& entry) { return entry.owner == owner; });
        handlers_ = std::move(changed);
    }
    void raise(Args... args) const {
        const std::shared_ptr<const std::vector<Entry>> snapshot = handlers_;
        for (const Entry& entry : *snapshot) entry.handler(args...);
    }
    std::size_t handlerCount() const { return handlers_->size(); }

  private:
    struct Entry {
        const void* owner;
        Handler handler;
    };
    std::shared_ptr<const std::vector<Entry>> handlers_ = std::make_shared<const std::vector<Entry>>();
};

}  // namespace engine

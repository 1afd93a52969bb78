#pragma once
// A process-wide event: handlers run synchronously, in subscription order, on every raise.
// Raising walks a snapshot of the handlers, so a handler may subscribe or unsubscribe others (or
// itself) while the event is being raised; the change applies from the next raise.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    // `owner` identifies the subscription for unsubscribe(owner).
    void subscribe(const void* owner, Handler handler) { handlers_.push_back({owner, std::move(handler)}); }
    void unsubscribe(const void* owner) {
        std::erase_if(handlers_, [owner](const Entry& entry) { return entry.owner == owner; });
    }
    void raise(Args... args) const {
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& entry : snapshot) entry.handler(args...);
    }
    std::size_t handlerCount() const { return handlers_.size(); }

  private:
    struct Entry {
        const void* owner;
        Handler handler;
    };
    std::vector<Entry> handlers_;
};

}  // namespace engine

#pragma once
// Lets an SDK stand-in hand callbacks to the ad service without outliving worries: a guarded callback
// does nothing once the object that made it is gone, so the service never calls into freed memory
// and no object has to cancel what it asked for.
#include <memory>
#include <utility>

namespace engine::ads {

class LifetimeGuard {
  public:
    LifetimeGuard() = default;
    LifetimeGuard(const LifetimeGuard&) = delete;
    LifetimeGuard& operator=(const LifetimeGuard&) = delete;

    // `callback` runs only while the guard (and so its owner) is alive.
    template <class Callback>
    auto guard(Callback callback) const {
        return [alive = std::weak_ptr<const int>(token_), callback = std::move(callback)](auto&&... args) {
            if (!alive.expired()) callback(std::forward<decltype(args)>(args)...);
        };
    }

  private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

}  // namespace engine::ads

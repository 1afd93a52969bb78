#pragma once
// A box that ray tests can hit, on its object's layer; not hit while its object is inactive.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

#include <cstdint>

namespace engine {

class BoxCollider : public Component {
  public:
    Vec3 center{0.0f};  // local space
    Vec3 size{1.0f};    // local space

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class PhysicsSystem;

    std::uint32_t id_ = 0;
    bool created_ = false;
    int syncedLayer_ = -1;
    const Transform* frame_ = nullptr;  // the parent whose frame it sits in; null: the world
    std::uint64_t syncedLocalVersion_ = 0;
    bool placedByWorldPose_ = false;
};

}  // namespace engine

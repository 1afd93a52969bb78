#pragma once
// The box colliders of a world and the ray test against them.
//
// Boxes are kept in a flat array and every ray scans it: a bounding-circle test on a small hot record
// rejects almost every box, and only the few left go to Box2D's polygon ray cast. In the game's scenes
// (a hundred boxes at most, every one of them moving every frame) this costs far less than keeping
// Box2D's broad-phase tree up to date at every pose: in the reference level of four turning rings,
// the tree took about twice as long per frame, and static bodies moved in a b2World five times as long.
#include "platform/base/Math.h"          // Required for: Vec3, LayerMask
#include "platform/box2d/HandleSlots.h"  // Required for: HandleSlots

#include <box2d/b2_math.h>  // Required for: b2Vec2, b2Transform

#include <cstdint>
#include <optional>
#include <vector>

namespace engine::box2d {

class BoxColliderSet {
  public:
    struct RayHit {
        void* owner = nullptr;
        float distance = 0;  // along the ray, in the plane
    };

    std::uint32_t create(void* owner, int layer, Vec3 localCenter, Vec3 size);  // 0 when full
    void setPose(std::uint32_t id, Vec3 worldPosition, float yawDegrees, Vec3 worldScale);
    void setEnabled(std::uint32_t id, bool enabled);
    void setLayer(std::uint32_t id, int layer);
    void destroy(std::uint32_t id);

    // Nearest box on `mask` along a unit `direction` from `origin`, both in Box2D's plane, up to
    // `maxDistance` (>= 0, may be infinite).
    std::optional<RayHit> castRay(b2Vec2 origin, b2Vec2 direction, float maxDistance, LayerMask mask) const;

  private:
    // What every ray reads for every box: kept small and apart from the rest.
    struct Bounds {
        b2Vec2 centre{0, 0};   // of the box, in the plane
        float radius = 0;      // half diagonal of the box
        LayerMask layers = 0;  // layers the box is seen on: none while disabled, unplaced or free
    };
    struct Box {
        void* owner = nullptr;
        b2Vec2 localCenter{0, 0};
        b2Vec2 size{0, 0};
        b2Vec2 scale{1, 1};
        b2Vec2 halfExtents{0, 0};                       // scaled and grown by the touch tolerance
        b2Transform placement{b2Vec2(0, 0), b2Rot(0)};  // box centre and turn in the plane
        LayerMask layer = 0;
        bool enabled = true;
        bool finiteShape = true;  // false when created with a centre or size that is not finite
        bool placed = true;       // false after a pose that was not finite
    };

    void reshape(std::size_t slot, b2Vec2 scale);
    void place(std::size_t slot, b2Vec2 position, float boxAngle);
    void refreshLayers(std::size_t slot);
    bool contains(const Box& box, b2Vec2 point) const;
    std::optional<float> entryDistance(const Box& box, b2Vec2 origin, b2Vec2 direction, float length) const;

    HandleSlots ids_;
    std::vector<Bounds> bounds_;  // by slot
    std::vector<Box> boxes_;      // by slot
};

}  // namespace engine::box2d

#pragma once
// The box colliders of a world, the frames they sit in, and the ray test against them.
//
// Boxes are kept in a flat array and every ray scans it: a bounding-circle test on a small hot record
// rejects almost every box, and only the few left go to Box2D's polygon ray cast. In the game's scenes
// (a hundred boxes at most, every one of them moving every frame) this costs far less than keeping
// Box2D's broad-phase tree up to date at every pose: in the reference level of four turning rings,
// the tree took about twice as long per frame, and static bodies moved in a b2World five times as long.
// A box's placement and bounds are kept in its frame's space; a ray is brought into each frame once.
#include "platform/base/Math.h"          // Required for: Vec3, LayerMask
#include "platform/box2d/HandleSlots.h"  // Required for: HandleSlots
#include "platform/physics/Heading.h"    // Required for: Heading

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
    // The pose in the box's frame; `turn` is its rotation in Box2D's plane.
    void setPose(std::uint32_t id, Vec3 position, b2Rot turn, Vec3 scale);
    void setFrame(std::uint32_t id, std::uint32_t frame);
    void setEnabled(std::uint32_t id, bool enabled);
    void setLayer(std::uint32_t id, int layer);
    void destroy(std::uint32_t id);

    std::uint32_t createFrame();  // 0 when full
    void setFramePose(std::uint32_t frame, Vec3 worldPosition, Heading heading, float scale);
    void destroyFrame(std::uint32_t frame);

    // Nearest box on `mask` along a unit `direction` from `origin`, both in Box2D's plane, up to
    // `maxDistance` (>= 0, may be infinite), in world units.
    std::optional<RayHit> castRay(b2Vec2 origin, b2Vec2 direction, float maxDistance, LayerMask mask);

  private:
    // What every ray reads for every box it gets near: kept small and apart from the rest.
    struct Bounds {
        b2Vec2 centre{0, 0};   // of the box, in its frame's plane
        float radius = 0;      // half diagonal of the box
        LayerMask layers = 0;  // layers the box is seen on: none while disabled, unplaced or free
    };
    struct Box {
        void* owner = nullptr;
        b2Vec2 localCenter{0, 0};
        b2Vec2 size{0, 0};
        b2Vec2 scale{1, 1};
        b2Vec2 halfExtents{0, 0};                       // scaled and grown by the touch tolerance
        b2Transform placement{b2Vec2(0, 0), b2Rot(0)};  // box centre and turn in its frame's plane
        LayerMask layer = 0;
        bool enabled = true;
        bool finiteShape = true;  // false when created with a centre or size that is not finite
        bool placed = true;       // false after a pose that was not finite
        std::size_t frame = 0;    // index in frames_
    };
    // Index 0 is the world; frame slot s is index s + 1. A ray is brought into each frame once, and a
    // frame whose boxes all lie off the ray is passed over as a whole.
    struct Frame {
        b2Transform placement{b2Vec2(0, 0), b2Rot(0)};  // origin and turn in the world's plane
        float scale = 1;                                // the frame's unit in world units
        bool placed = true;              // false after a pose that was not finite or a scale not above 0
        std::vector<std::size_t> boxes;  // slots, in the order they came
        // Around the frame's origin, the circle that holds every box, the circle that none of them
        // reaches into, and the layers they are seen on: remade after a box of the frame changed.
        float reach = 0;
        float clearing = 0;
        LayerMask layers = 0;
        bool summaryStale = false;
    };

    void reshape(std::size_t slot, b2Vec2 scale);
    void place(std::size_t slot, b2Vec2 position, b2Rot turn);
    void refreshLayers(std::size_t slot);
    void moveToFrame(std::size_t slot, std::size_t frame);
    void summarise(Frame& frame) const;
    static bool passesBy(const Frame& frame, b2Vec2 from, b2Vec2 along, float length);
    bool contains(const Box& box, b2Vec2 point) const;
    std::optional<float> entryDistance(const Box& box, b2Vec2 origin, b2Vec2 direction, float length) const;

    HandleSlots ids_;
    std::vector<Bounds> bounds_;  // by slot
    std::vector<Box> boxes_;      // by slot
    HandleSlots frameIds_;
    std::vector<Frame> frames_{1};  // the world first
};

}  // namespace engine::box2d

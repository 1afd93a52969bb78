#pragma once
// The game's meshes, built in code: ring pieces, coins, bullets, guns and scenery shapes.
#include "platform/base/Math.h"

#include <memory>
#include <string>

namespace engine {
class Mesh;
}

namespace meshes {

// A piece of a ring: an arc of `arcDegrees` at `radius`, `thickness` deep and `height` high, centred on
// its own origin, which sits on the ring's circle with +z pointing away from the centre.
std::shared_ptr<engine::Mesh> ringPiece(float radius, float arcDegrees, float thickness, float height);
// An axis-aligned box centred on the origin.
std::shared_ptr<engine::Mesh> box(engine::Vec3 size, engine::Color color = engine::Color::white());
// A cylinder standing on y, centred on the origin.
std::shared_ptr<engine::Mesh> cylinder(float radius, float height, int segments,
                                       engine::Color color = engine::Color::white());
// A cylinder lying along z (barrels, bullets).
std::shared_ptr<engine::Mesh> tube(float radius, float length, int segments,
                                   engine::Color color = engine::Color::white());
// A flat ground of `size` (x by z) facing up, in `cells` × `cells` squares of two close tones of
// `color`, brightest in the middle and darker towards the edges, so that the play area reads at once;
// `cellsBeyond` more cells on every side continue it in its edges' tone.
std::shared_ptr<engine::Mesh> ground(engine::Vec2 size, int cells, engine::Color color, int cellsBeyond = 0);
// A gun of a style ("pistol", "blaster", "cannon", "rifle", "raygun"), barrel along +z, coloured by
// vertex; an unknown style gives a pistol.
std::shared_ptr<engine::Mesh> gun(const std::string& style, engine::Color body, engine::Color accent);
bool isGunStyle(const std::string& style);

}  // namespace meshes

#pragma once
// The physics world on Box2D: flat boxes in the level's plane and spinning bodies (see PhysicsWorld.h).
#include "platform/physics/PhysicsWorld.h"

#include <memory>

namespace engine {

std::unique_ptr<PhysicsWorld> createBox2dPhysicsWorld();

}  // namespace engine

#pragma once
// Finding scene objects by a '/'-separated path of names, or by any unique tail of one
// ("IngameViewController/PlayingViewController/currentLevelTxt" or just "currentLevelTxt").
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class World;
}  // namespace engine

struct PathLookup {
    engine::GameObject* object = nullptr;
    std::string error;  // "unknown path ..." or "ambiguous path ..." when object is null
};

PathLookup findByPathOrTail(const engine::World& world, std::string_view path);

#include "app/ObjectPaths.h"

#include "platform/core/World.h"

PathLookup findByPathOrTail(const engine::World& world, std::string_view path) {
    PathLookup result;
    if (path.empty()) {
        result.error = "empty path";
        return result;
    }
    if (engine::GameObject* exact = world.find(path)) {
        result.object = exact;
        return result;
    }
    int matches = 0;
    const std::string tail = "/" + std::string(path);
    for (engine::GameObject* object : world.allObjects()) {
        const std::string full = object->path();
        const bool endsWithTail =
            full.size() > tail.size() && full.compare(full.size() - tail.size(), tail.size(), tail) == 0;
        if (!endsWithTail) continue;
        ++matches;
        result.object = object;
    }
    if (matches == 1) return result;
    result.object = nullptr;
    result.error = (matches == 0 ? "unknown path '" : "ambiguous path '") + std::string(path) + "'";
    return result;
}

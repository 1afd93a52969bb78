#include "app/ObjectPaths.h"

#include "platform/core/Scene.h"
#include "platform/core/World.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

namespace {

using engine::GameObject;

// One name of a path, with the index it may carry.
struct Step {
    std::string_view name;
    int index = 0;  // the k-th of that name among its siblings, from 1; 0: any of that name
};

// The path's names; nothing when a name is empty or an index is not a whole number from 1.
std::optional<std::vector<Step>> stepsOf(std::string_view path) {
    std::vector<Step> steps;
    for (std::size_t start = 0;;) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        Step step{part.substr(0, part.find('#'))};
        if (step.name.size() < part.size()) {
            const std::string_view digits = part.substr(step.name.size() + 1);
            const auto [end, error] =
                std::from_chars(digits.data(), digits.data() + digits.size(), step.index);
            if (error != std::errc() || end != digits.data() + digits.size() || step.index < 1)
                return std::nullopt;
        }
        if (step.name.empty()) return std::nullopt;
        steps.push_back(step);
        if (slash == path.size()) return steps;
        start = slash + 1;
    }
}

const GameObject* parentOf(const GameObject& object) {
    const engine::Transform* parent = object.transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

// Which of the objects of its name under its parent (or among its scene's roots) it is, from 1.
int ordinalAmongNamesakes(const GameObject& object) {
    const engine::Transform* parent = object.transform().parent();
    if (!parent && !object.scene()) return 1;
    int ordinal = 0;
    for (const engine::Transform* sibling : parent ? parent->children() : object.scene()->roots()) {
        if (sibling->gameObject().name() == object.name()) ++ordinal;
        if (&sibling->gameObject() == &object) break;
    }
    return ordinal;
}

enum class Match { None, Tail, FromRoot };

// Whether the path's last name is the object's, the one before its parent's, and so on; FromRoot when
// the first name is a root's.
Match matchOf(const GameObject& object, const std::vector<Step>& steps) {
    const GameObject* current = &object;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (!current || current->name() != step->name) return Match::None;
        if (step->index != 0 && ordinalAmongNamesakes(*current) != step->index) return Match::None;
        current = parentOf(*current);
    }
    return current ? Match::Tail : Match::FromRoot;
}

PathLookup failure(std::string error) {
    return {nullptr, std::move(error)};
}

}  // namespace

PathLookup findByPathOrTail(const engine::World& world, std::string_view path) {
    if (path.empty()) return failure("empty path");
    const std::optional<std::vector<Step>> steps = stepsOf(path);
    if (!steps)
        return failure("bad path '" + std::string(path) + "': names are never empty, and #k counts from 1");
    std::vector<GameObject*> fromRoot;
    std::vector<GameObject*> tails;
    for (GameObject* object : world.allObjects()) {
        const Match match = matchOf(*object, *steps);
        if (match == Match::FromRoot) fromRoot.push_back(object);
        if (match == Match::Tail) tails.push_back(object);
    }
    const std::vector<GameObject*>& matches = fromRoot.empty() ? tails : fromRoot;
    if (matches.empty()) return failure("unknown path '" + std::string(path) + "'");
    if (matches.size() == 1) return {matches.front(), {}};
    const auto active = std::count_if(matches.begin(), matches.end(),
                                      [](const GameObject* object) { return object->activeInHierarchy(); });
    if (active == 1)
        return {*std::find_if(matches.begin(), matches.end(),
                              [](const GameObject* object) { return object->activeInHierarchy(); }),
                {}};
    if (!fromRoot.empty() && path.find('#') == std::string_view::npos) return {world.find(path), {}};
    return failure("ambiguous path '" + std::string(path) + "': " + std::to_string(matches.size()) +
                   " objects answer to it, " + std::to_string(active) + " of them active; name one with #k");
}

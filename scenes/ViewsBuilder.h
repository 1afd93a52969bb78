#pragma once
// Authors the view manager with its top-level views (every scene carries one, for the case that it
// opens first; only the first one created stays for the run).
namespace engine {
class World;
}

namespace scenes {

void buildViewManager(engine::World& world);

}  // namespace scenes

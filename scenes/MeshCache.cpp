/*
 * Looks meshes up by name; on a hit the given build is ignored, not compared.
 */
#include "scenes/MeshCache.h"

namespace scenes {

std::shared_ptr<engine::Mesh> MeshCache::get(const std::string& name, const Build& build) {
    auto found = meshes_.find(name);
    if (found == meshes_.end()) found = meshes_.emplace(name, build()).first;
    return found->second;
}

}  // namespace scenes

#pragma once
// The scenes' meshes, each built the first time a scene asks for it and shared from then on: the
// sceneries, rings, coins and bullets are the same in every attempt, so a run builds each of them once
// instead of once an attempt (or once a clone). Meshes are never changed once built, so sharing them
// is safe.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {
class Mesh;
}

namespace scenes {

class MeshCache {
  public:
    using Build = std::function<std::shared_ptr<engine::Mesh>()>;

    // The mesh known as `name`, built by `build` the first time it is asked for.
    std::shared_ptr<engine::Mesh> get(const std::string& name, const Build& build);

  private:
    std::map<std::string, std::shared_ptr<engine::Mesh>, std::less<>> meshes_;
};

}  // namespace scenes

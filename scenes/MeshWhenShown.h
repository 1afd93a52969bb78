#pragma once
// Gives its object's mesh filter the mesh only once the object is shown: the level and the home screen
// build all five sceneries and show one, so the others' grounds, the largest meshes of a run, need never
// be built. The mesh is fetched at the first update of the shown object, after the scene's managers
// chose what to show (in their start) and before the frame is drawn.
#include "platform/core/Component.h"

#include <functional>
#include <memory>

namespace engine {
class Mesh;
}

namespace scenes {

class MeshWhenShown : public engine::Component {
  public:
    using Fetch = std::function<std::shared_ptr<engine::Mesh>()>;

    void setFetch(Fetch fetch) { fetch_ = std::move(fetch); }

  protected:
    // Hands the mesh over and stops: nothing is left to do.
    void update() override;

  private:
    Fetch fetch_;
};

}  // namespace scenes

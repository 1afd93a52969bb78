#pragma once
// Holds the mesh that the object's MeshRenderer draws. Meshes are shared: many objects may show one.
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace engine {

class MeshFilter : public Component {
  public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh) { sharedMesh_ = std::move(mesh); }

  private:
    std::shared_ptr<Mesh> sharedMesh_;
};

}  // namespace engine

#pragma once
// Draws the mesh of the object's MeshFilter with a material (drawn only while active and enabled).
//
// Materials: sharedMaterial() may be shared with other renderers; material() is this renderer's own
// instance: the first call copies the shared material (as mainstream engines do), and from then on
// the copy is the shared material of this renderer, so changing it changes this object alone.
#include "platform/base/Bounds.h"
#include "platform/core/Component.h"
#include "platform/render/Material.h"

#include <memory>
#include <string_view>

namespace engine {

class MeshRenderer : public Component {
  public:
    // The shader a renderer without any material gets when its own material is asked for.
    static constexpr std::string_view kDefaultShaderName = "Standard";

    const std::shared_ptr<Material>& sharedMaterial() const { return sharedMaterial_; }
    // Uses `material` as given, shared; a later material() makes a fresh copy of it.
    void setSharedMaterial(std::shared_ptr<Material> material);

    // This renderer's own material, copied from the shared one on first use.
    const std::shared_ptr<Material>& material();
    // Makes `material` this renderer's own material: material() returns it without copying.
    void setMaterial(std::shared_ptr<Material> material);
    bool hasOwnMaterial() const { return ownsMaterial_; }

    // World-space box around the filter's mesh bounds under the object's localToWorld (turned and
    // scaled boxes grow to stay axis-aligned); without a mesh, a box of size 0 at the object's position.
    Bounds bounds() const;

  private:
    std::shared_ptr<Material> sharedMaterial_;
    bool ownsMaterial_ = false;
};

}  // namespace engine

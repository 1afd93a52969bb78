/*
 * Keeps one material pointer and a flag telling whether it is this renderer's own; the two change
 * together. bounds() looks up the filter on each call, so it follows mesh and transform.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace engine {

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    ownsMaterial_ = false;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    if (!ownsMaterial_) {
        // The flag stops further copies, so " (Instance)" is appended once per copy.
        auto own = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_)
                                   : std::make_shared<Material>(std::string(kDefaultShaderName));
        own->setName(own->name() + " (Instance)");
        sharedMaterial_ = std::move(own);
        ownsMaterial_ = true;
    }
    return sharedMaterial_;
}

void MeshRenderer::setMaterial(std::shared_ptr<Material> material) {
    sharedMaterial_ = std::move(material);
    // Null leaves the flag off, so the next material() builds a default instead of returning null.
    ownsMaterial_ = sharedMaterial_ != nullptr;
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = gameObject().getComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return {transform().position(), Vec3{0.0f}};
    return filter->sharedMesh()->bounds().transformed(transform().localToWorld());
}

}  // namespace engine

/*
 * Fetches the mesh in its first update, then drops the callback with its captures and disables
 * itself.
 */
#include "scenes/MeshWhenShown.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace scenes {

void MeshWhenShown::update() {
    if (auto* filter = gameObject().getComponent<engine::MeshFilter>(); filter && fetch_)
        filter->setSharedMesh(fetch_());
    fetch_ = nullptr;
    setEnabled(false);
}

}  // namespace scenes

/*
 * Keeps the running cameras in the order added; a second add or an unmatched removal changes
 * nothing.
 */
#include "platform/core/Renderer.h"

#include <algorithm>

namespace engine {

void Renderer::addCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void Renderer::removeCamera(Camera& camera) {
    std::erase(cameras_, &camera);
}

}  // namespace engine

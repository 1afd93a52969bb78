#pragma once
// One piece of a ring. It can carry a coin, and it is destroyed when a bullet reaches it: it plays the
// explosion sound and effect, releases its coin, reports to the in-game manager, shakes the camera and
// disappears.
#include "platform/base/Bounds.h"
#include "platform/core/Component.h"

#include <memory>

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

class ItemController;

class TargetPieceController : public engine::Component {
  public:
    static constexpr float kCoinClearance = 0.15f;  // units between the piece's top and its coin

    // Template data; looked up on the piece's own object on first use when the template gives none.
    engine::MeshRenderer* meshRenderer = nullptr;
    ItemController* coinControl = nullptr;  // the coin resting on this piece, if any

    void SetMaterial(std::shared_ptr<engine::Material> material);
    void CreateCoin();
    void HandleExplode();

  protected:
    void awake() override;

  private:
    engine::MeshRenderer* Renderer();
    engine::Bounds WorldBounds();
};

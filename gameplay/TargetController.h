#pragma once
// A ring of pieces around the gun. At set-up it shows the drawn number of its pieces, one per frame and
// chosen at random, colours them all with one self-illuminated material of its own, puts coins on the
// first pieces it picks, and once that layout is done turns about the world's vertical axis. Its sense
// of turning flips every `rand` seconds, starting against its configured direction.
#include "data/TargetData.h"
#include "data/TargetSize.h"
#include "platform/base/Math.h"
#include "platform/core/Component.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class Material;
}

class TargetPieceController;

class TargetController : public engine::Component {
  public:
    // The game's self-illuminating diffuse shader, looked up by name by the renderer.
    static constexpr std::string_view kRingShaderName = "SelfIllumin/Diffuse";
    static constexpr int kMinTogglePhase = 10;  // seconds, lowest phase length drawn
    static constexpr int kMaxTogglePhase = 15;  // seconds, excluded from the draw

    // Template data.
    Tarnwick::TargetSize targetSize = Tarnwick::TargetSize::SMALL;
    std::vector<TargetPieceController*> targetPieceControls;  // every piece, in the template's order

    bool changeRotation = false;  // true: the ring turns against its RotateDirection
    int r = 0;                    // phase of the direction toggle: 0 or 1
    int rand = 0;                 // seconds of one toggle phase, drawn once in [10, 15)
    std::vector<TargetPieceController*> listTargetPieceControl;  // during the layout: pieces not yet picked
    bool isDoneDisableTargets = false;                           // the layout is done; the ring may turn

    Tarnwick::TargetSize TargetSize() const { return targetSize; }
    // Called by the in-game manager right after it set the ring active.
    void OnSetup(Tarnwick::TargetData targetData);

  protected:
    void start() override;

  private:
    std::shared_ptr<engine::Material> MakeRingMaterial(engine::Color color) const;
    engine::Task CRDisablingTargetPieces(int targetNumber, int coinNumber);
    engine::Task CRRotating(engine::Vec3 dir, float speed);
    engine::Task ChangeRotation();
};

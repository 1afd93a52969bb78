/*
 * Lays out a ring and keeps it turning through three tasks that share the controller's fields. The
 * layout task shows randomly picked pieces and then raises isDoneDisableTargets, which the turning
 * task waits for. The toggle task runs apart from both and flips changeRotation, which the turning
 * task reads each frame.
 */
#include "gameplay/TargetController.h"

#include "gameplay/TargetPieceController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

#include <algorithm>
#include <string>

void TargetController::start() {
    // Drawn before the toggle task starts, since that task waits this long in each phase.
    rand = engine().random().range(kMinTogglePhase, kMaxTogglePhase);
    startTask(ChangeRotation());
}

void TargetController::OnSetup(Tarnwick::TargetData targetData) {
    const std::shared_ptr<engine::Material> material = MakeRingMaterial(targetData.TargetColor());
    listTargetPieceControl.clear();
    for (TargetPieceController* piece : targetPieceControls) {
        piece->SetMaterial(material);
        listTargetPieceControl.push_back(piece);
        // Pieces start hidden; the layout task shows the picked ones again.
        piece->gameObject().setActive(false);
    }
    startTask(CRDisablingTargetPieces(targetData.TargetPieceNumber(), targetData.CoinNumber()));
    const engine::Vec3 dir = targetData.RotateDirection() == Tarnwick::RotateDirection::CLOCK_WISE
                                 ? engine::kWorldUp
                                 : engine::kWorldDown;
    startTask(CRRotating(dir, targetData.RotatingSpeed()));
}

// One material per ring and level, shared by all its pieces; rings never share one.
std::shared_ptr<engine::Material> TargetController::MakeRingMaterial(engine::Color color) const {
    auto material = std::make_shared<engine::Material>(std::string(kRingShaderName));
    material->setEmission(true);
    material->setColor(color);
    return material;
}

engine::Task TargetController::CRDisablingTargetPieces(int targetNumber, int coinNumber) {
    // More pieces than the ring has would leave nothing to pick: show what there is.
    int temp = std::min(targetNumber, static_cast<int>(listTargetPieceControl.size()));
    // One coin per piece at most: 5 coins for 3 pieces become 3.
    coinNumber = std::min(coinNumber, targetNumber);
    while (temp > 0) {
        const int index = engine().random().range(0, static_cast<int>(listTargetPieceControl.size()));
        TargetPieceController* piece = listTargetPieceControl[static_cast<std::size_t>(index)];
        piece->gameObject().setActive(true);
        if (coinNumber >= 1) {
            --coinNumber;
            piece->CreateCoin();
        }
        // Removing the pick keeps a piece from being drawn twice and narrows the next draw.
        listTargetPieceControl.erase(listTargetPieceControl.begin() + index);
        --temp;
        co_await engine::nextFrame();
    }
    isDoneDisableTargets = true;
}

engine::Task TargetController::CRRotating(engine::Vec3 dir, float speed) {
    while (!isDoneDisableTargets) co_await engine::nextFrame();
    while (true) {
        // Scaled by frame time, so the speed is per second: 60 at 0.02 s gives a step of 1.2.
        const engine::Vec3 step = dir * speed * engine().clock().deltaTime();
        const engine::Vec3 angles = transform().eulerAngles();
        transform().setEulerAngles(changeRotation ? angles - step : angles + step);
        co_await engine::nextFrame();
    }
}

engine::Task TargetController::ChangeRotation() {
    while (true) {
        // Phase 0 turns against the set direction: with rand 12, the first 12 seconds run
        // reversed, the next 12 forward.
        changeRotation = r == 0;
        co_await engine::waitSeconds(rand);
        r = 1 - r;
    }
}

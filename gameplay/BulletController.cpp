#include "gameplay/BulletController.h"

#include "gameplay/TargetPieceController.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"

void BulletController::Move(float movingSpeed) {
    isHitTarget = engine().physics().raycast(transform().position(), transform().forward(),
                                             kLaunchRayDistance, targetLayer, raycastHit);
    startTask(CRMoving(movingSpeed));
}

engine::Task BulletController::CRMoving(float speed) {
    engine::Transform& self = transform();
    engine::PhysicsSystem& physics = engine().physics();
    engine::PhysicsHit hit;

    if (isHitTarget) {
        // Aimed flight: straight to where the launch test met the piece, brought to the bullet's height.
        const engine::Vec3 startPoint = self.position();
        const engine::Vec3 endPoint{raycastHit.point.x, startPoint.y, raycastHit.point.z};
        const float movingTime = glm::distance(startPoint, raycastHit.point) / speed;
        float t = 0.0f;
        while (t < movingTime) {
            t += engine().clock().deltaTime();
            self.setPosition(engine::lerp(startPoint, endPoint, t / movingTime));
            co_await engine::nextFrame();
        }
        // The ring has turned meanwhile: whatever piece now lies first on the line is the one reached.
        if (physics.raycast(self.position() - self.forward() * kArrivalBackOff, self.forward(),
                            kLaunchRayDistance, targetLayer, hit)) {
            HitTarget(hit);
            co_return;
        }
    }

    // Free flight. A bullet moving more than kHitDistance per frame can pass a thin piece.
    while (true) {
        self.setPosition(self.position() + self.forward() * speed * engine().clock().deltaTime());
        co_await engine::nextFrame();
        if (physics.raycast(self.position(), self.forward(), kFlightRayDistance, targetLayer, hit) &&
            glm::distance(self.position(), hit.point) <= kHitDistance) {
            HitTarget(hit);
            co_return;
        }
        if (IsOffScreen()) {
            gameObject().setActive(false);
            co_return;
        }
    }
}

void BulletController::HitTarget(const engine::PhysicsHit& hit) {
    TargetPieceController* piece =
        hit.collider ? hit.collider->gameObject().getComponent<TargetPieceController>() : nullptr;
    if (piece) piece->HandleExplode();
    gameObject().setActive(false);
}

// Off the screen widened by kViewportMargin on every side; with no camera there is no screen to stay on.
bool BulletController::IsOffScreen() const {
    const engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) return true;
    const engine::Vec3 viewport = camera->worldToViewportPoint(transform().position());
    return viewport.x <= -kViewportMargin || viewport.x >= 1.0f + kViewportMargin ||
           viewport.y <= -kViewportMargin || viewport.y >= 1.0f + kViewportMargin;
}

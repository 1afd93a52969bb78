#pragma once
// The concrete parameters of one ring for one level attempt, drawn from its TargetConfig and handed
// to the ring at set-up. A new record holds zeros, CLOCK_WISE and a zero colour.
#include "data/RotateDirection.h"
#include "platform/base/Math.h"

#include <cstdint>

namespace engine {
class Random;
}

namespace Tarnwick {

class TargetConfig;

class TargetData {
  public:
    // Fills a record from `config` in the game's fixed order, which fixes the sequence of random
    // draws: direction, speed (float draw, both bounds possible), coins, colour, piece number
    // (integer draw, upper bound excluded; the lower bound when both are equal).
    static TargetData Draw(const TargetConfig& config, engine::Random& random);

    float RotatingSpeed() const { return rotatingSpeed_; }  // degrees per second
    Tarnwick::RotateDirection RotateDirection() const { return rotateDirection_; }
    std::int32_t TargetPieceNumber() const { return targetPieceNumber_; }
    std::int32_t CoinNumber() const { return coinNumber_; }
    engine::Color TargetColor() const { return targetColor_; }

    void SetRotatingSpeed(float rotatingSpeed) { rotatingSpeed_ = rotatingSpeed; }
    void SetRotateDirection(Tarnwick::RotateDirection rotateDirection) { rotateDirection_ = rotateDirection; }
    void SetTargetPieceNumber(std::int32_t targetPieceNumber) { targetPieceNumber_ = targetPieceNumber; }
    void SetCoinNumber(std::int32_t coinNumber) { coinNumber_ = coinNumber; }
    void SetTargetColor(engine::Color targetColor) { targetColor_ = targetColor; }

  private:
    float rotatingSpeed_ = 0.0f;
    Tarnwick::RotateDirection rotateDirection_ = Tarnwick::RotateDirection::CLOCK_WISE;
    std::int32_t targetPieceNumber_ = 0;
    std::int32_t coinNumber_ = 0;
    engine::Color targetColor_ = engine::Color::clear();
};

}  // namespace Tarnwick

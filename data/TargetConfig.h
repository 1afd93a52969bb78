#pragma once
// One ring of a level as the level table describes it; the in-game manager draws a TargetData from
// it each time the level starts.
#include "data/RotateDirection.h"
#include "data/TargetSize.h"
#include "platform/base/Math.h"

#include <cstdint>

namespace Tarnwick {

class TargetConfig {
  public:
    // The authored values, with the defaults of a new record.
    struct Fields {
        Tarnwick::RotateDirection rotateDirection =
            Tarnwick::RotateDirection::CLOCK_WISE;  // the sense the
                                                    // ring starts against; it alternates between both
        Tarnwick::TargetSize targetSize = Tarnwick::TargetSize::SMALL;  // which ring template is used
        std::int32_t minTargetPieceNumber = 1;                          // pieces shown: at least this many
        std::int32_t maxTargetPieceNumber = 1;  // pieces shown: fewer than this (excluded from the draw)
        std::int32_t coinNumber = 2;  // pieces carrying a coin, capped by the ring at the pieces shown
        float minTargetRotatingSpeed = 10.0f;  // degrees per second, lowest speed drawn
        float maxTargetRotatingSpeed = 50.0f;  // degrees per second, highest speed drawn (included)
        engine::Color targetColor = engine::Color::white();  // colour of every piece
    };

    TargetConfig() = default;
    explicit TargetConfig(const Fields& fields) : fields_(fields) {}

    Tarnwick::RotateDirection RotateDirection() const { return fields_.rotateDirection; }
    Tarnwick::TargetSize TargetSize() const { return fields_.targetSize; }
    std::int32_t MinTargetPieceNumber() const { return fields_.minTargetPieceNumber; }
    std::int32_t MaxTargetPieceNumber() const { return fields_.maxTargetPieceNumber; }
    std::int32_t CoinNumber() const { return fields_.coinNumber; }
    float MinTargetRotatingSpeed() const { return fields_.minTargetRotatingSpeed; }
    float MaxTargetRotatingSpeed() const { return fields_.maxTargetRotatingSpeed; }
    engine::Color TargetColor() const { return fields_.targetColor; }

  private:
    Fields fields_;
};

}  // namespace Tarnwick

/*
 * Makes one attempt's ring parameters from the authored ranges, copying the fixed values and
 * drawing the others.
 */
#include "data/TargetData.h"

#include "data/TargetConfig.h"
#include "platform/base/Random.h"

namespace Tarnwick {

TargetData TargetData::Draw(const TargetConfig& config, engine::Random& random) {
    TargetData data;
    data.SetRotateDirection(config.RotateDirection());
    data.SetRotatingSpeed(random.range(config.MinTargetRotatingSpeed(), config.MaxTargetRotatingSpeed()));
    data.SetCoinNumber(config.CoinNumber());
    data.SetTargetColor(config.TargetColor());
    // Bounds 4 and 8 give 4 to 7 pieces; this is the second draw, after the speed.
    data.SetTargetPieceNumber(random.range(config.MinTargetPieceNumber(), config.MaxTargetPieceNumber()));
    return data;
}

}  // namespace Tarnwick

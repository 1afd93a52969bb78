#pragma once
// The scene layers the game's ray tests rely on.
#include "platform/base/Math.h"

namespace layers {

inline constexpr int kDefault = 0;
inline constexpr int kUi = 5;
inline constexpr int kTarget = 8;  // ring pieces' colliders, and nothing else
inline constexpr engine::LayerMask kTargetMask = engine::layerBit(kTarget);

}  // namespace layers

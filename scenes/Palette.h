/*
 * Holds the scenes' shared colours as compile-time constants, each given as red, green, blue and
 * opacity.
 */
#pragma once
// The game's colours: bright, clean and readable.
#include "platform/base/Math.h"

namespace palette {

inline constexpr engine::Color kBackdrop{0.09f, 0.11f, 0.2f, 1.0f};
// The same tone as kBackdrop at 0.7 opacity, so 0.3 of what lies behind still shows through. The
// values are written out again, so a new backdrop tone has to be carried over by hand.
inline constexpr engine::Color kLoadingVeil{0.09f, 0.11f, 0.2f, 0.7f};
inline constexpr engine::Color kBar{0.12f, 0.14f, 0.26f, 0.92f};
inline constexpr engine::Color kTrack{0.22f, 0.25f, 0.4f, 1.0f};
inline constexpr engine::Color kProgress{0.3f, 0.9f, 0.5f, 1.0f};
inline constexpr engine::Color kAccent{1.0f, 0.78f, 0.2f, 1.0f};
inline constexpr engine::Color kAccentDark{0.85f, 0.45f, 0.1f, 1.0f};
inline constexpr engine::Color kGo{0.18f, 0.72f, 0.36f, 1.0f};
inline constexpr engine::Color kMuted{0.45f, 0.47f, 0.55f, 1.0f};
inline constexpr engine::Color kDim{0.02f, 0.03f, 0.08f, 0.55f};
inline constexpr engine::Color kCoin{1.0f, 0.82f, 0.15f, 1.0f};
inline constexpr engine::Color kCoinRim{0.3f, 0.18f, 0.02f, 1.0f};
inline constexpr engine::Color kBullet{1.0f, 0.9f, 0.5f, 1.0f};
inline constexpr engine::Color kSky{0.55f, 0.8f, 0.95f, 1.0f};
inline constexpr engine::Color kLockVeil{0.05f, 0.06f, 0.12f, 0.82f};
inline constexpr engine::Color kCard{0.18f, 0.21f, 0.36f, 1.0f};
inline constexpr engine::Color kClaimed{0.16f, 0.66f, 0.33f, 1.0f};
// The backdrop's tone once more, at 0.45 opacity.
inline constexpr engine::Color kHint{0.09f, 0.11f, 0.2f, 0.45f};
// The same tone as kBar, but opaque, so nothing behind a row shines through.
inline constexpr engine::Color kRow{0.12f, 0.14f, 0.26f, 1.0f};
inline constexpr engine::Color kHintText{0.72f, 0.75f, 0.84f, 1.0f};
inline constexpr engine::Color kShare{0.25f, 0.45f, 0.85f, 1.0f};

}  // namespace palette

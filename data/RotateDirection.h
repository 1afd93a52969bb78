#pragma once
// The turning direction of a ring about the world's up axis. The numbers are fixed: scene data
// stores them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Tarnwick {

enum class RotateDirection : std::int32_t {
    CLOCK_WISE = 0,       // the rotation angle about up grows
    ANTI_CLOCK_WISE = 1,  // the angle shrinks
};

// "CLOCK_WISE" or "ANTI_CLOCK_WISE"; empty for a number outside the enumeration.
std::string_view RotateDirectionName(RotateDirection value);
// The value with this exact name, if any.
std::optional<RotateDirection> RotateDirectionFromName(std::string_view name);

}  // namespace Tarnwick

#pragma once
// The size class of a ring; each size has one ring template. The numbers are fixed: scene data
// stores them.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Tarnwick {

enum class TargetSize : std::int32_t {
    SMALL = 0,
    NORMAL = 1,
    MEDIUM = 2,
    BIG = 3,
};

// "SMALL", "NORMAL", "MEDIUM" or "BIG"; empty for a number outside the enumeration.
std::string_view TargetSizeName(TargetSize value);
// The value with this exact name, if any.
std::optional<TargetSize> TargetSizeFromName(std::string_view name);

}  // namespace Tarnwick

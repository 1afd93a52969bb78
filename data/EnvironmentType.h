#pragma once
// The background environment the player chose. The numbers are fixed (scene data stores them) and
// the names are preference keys of the environments' unlock flags, spelled as they are.
#include <cstdint>
#include <optional>
#include <string_view>

namespace Tarnwick {

enum class EnvironmentType : std::int32_t {
    FOREST = 0,
    DESERT = 1,
    CELEMENTRY = 2,
    SNOWY = 3,
    SPRING = 4,
};

// "FOREST", "DESERT", "CELEMENTRY", "SNOWY" or "SPRING"; empty for a number outside the enumeration.
std::string_view EnvironmentTypeName(EnvironmentType value);
// The value with this exact name, if any.
std::optional<EnvironmentType> EnvironmentTypeFromName(std::string_view name);

}  // namespace Tarnwick

/*
 * Keeps the environments' name table and hands it to the shared lookups for both directions.
 */
#include "data/EnvironmentType.h"

#include "data/EnumNames.h"

namespace Tarnwick {

namespace {

// The position is the enum number, so SNOWY has to stay at index 3.
constexpr std::array<std::string_view, 5> kEnvironmentNames{"FOREST", "DESERT", "CELEMENTRY", "SNOWY",
                                                            "SPRING"};

}  // namespace

std::string_view EnvironmentTypeName(EnvironmentType value) {
    return NameOf(value, kEnvironmentNames);
}

std::optional<EnvironmentType> EnvironmentTypeFromName(std::string_view name) {
    return ValueNamed<EnvironmentType>(name, kEnvironmentNames);
}

}  // namespace Tarnwick

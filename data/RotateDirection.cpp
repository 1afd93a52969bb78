/*
 * Translates ring directions to names and back through one table, whose order must follow the enum
 * numbers: index 1 is ANTI_CLOCK_WISE.
 */
#include "data/RotateDirection.h"

#include "data/EnumNames.h"

namespace Tarnwick {

namespace {

constexpr std::array<std::string_view, 2> kDirectionNames{"CLOCK_WISE", "ANTI_CLOCK_WISE"};

}  // namespace

std::string_view RotateDirectionName(RotateDirection value) {
    return NameOf(value, kDirectionNames);
}

std::optional<RotateDirection> RotateDirectionFromName(std::string_view name) {
    return ValueNamed<RotateDirection>(name, kDirectionNames);
}

}  // namespace Tarnwick

/*
 * Converts ring sizes to names and back through one array.
 */
#include "data/TargetSize.h"

#include "data/EnumNames.h"

namespace Tarnwick {

namespace {

// Ordered by enum value, so index 2 must remain MEDIUM.
constexpr std::array<std::string_view, 4> kSizeNames{"SMALL", "NORMAL", "MEDIUM", "BIG"};

}  // namespace

std::string_view TargetSizeName(TargetSize value) {
    return NameOf(value, kSizeNames);
}

std::optional<TargetSize> TargetSizeFromName(std::string_view name) {
    return ValueNamed<TargetSize>(name, kSizeNames);
}

}  // namespace Tarnwick

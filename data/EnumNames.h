#pragma once
// Turning the game's enumerations (numbered 0, 1, 2, ... in order) into their names and back.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace Tarnwick {

template <class Enum, std::size_t Count>
std::string_view NameOf(Enum value, const std::array<std::string_view, Count>& names) {
    const auto index = static_cast<long long>(value);
    return index >= 0 && index < static_cast<long long>(Count) ? names[static_cast<std::size_t>(index)]
                                                               : std::string_view{};
}

template <class Enum, std::size_t Count>
std::optional<Enum> ValueNamed(std::string_view name, const std::array<std::string_view, Count>& names) {
    for (std::size_t i = 0; i < Count; ++i) {
        if (names[i] == name) return static_cast<Enum>(i);
    }
    return std::nullopt;
}

// Every name of an enumeration numbered 0, 1, 2, ..., in order, from its name function (which gives an
// empty name past the last value).
template <class Enum>
std::vector<std::string_view> NamesOf(std::string_view (*nameOf)(Enum)) {
    std::vector<std::string_view> names;
    for (int i = 0; !nameOf(static_cast<Enum>(i)).empty(); ++i) names.push_back(nameOf(static_cast<Enum>(i)));
    return names;
}

}  // namespace Tarnwick

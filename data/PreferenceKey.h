#pragma once
// The fixed preference keys of the save file. Other keys are made elsewhere: the coin total, one per
// gun (its name), one per environment (its name) and two per daily reward day.
#include <string_view>

namespace Tarnwick {

class PreferenceKey {
  public:
    PreferenceKey() = delete;

    static constexpr std::string_view SAVED_LEVEL_PPK = "TARNWICK_SAVED_LEVEL";  // int: next level, 1-based
    static constexpr std::string_view SELECTED_CHARACTER_PPK =
        "TARNWICK_CURRENT_CHARACTER";  // int: gun index
    static constexpr std::string_view SAVED_USER_NAME_PPK =
        "TARNWICK_SAVED_USER_NAME";                                     // string: "" for none
    static constexpr std::string_view SOUND_PPK = "SOUND_KEY";          // int: 1 on, 0 off
    static constexpr std::string_view MUSIC_PPK = "MUSIC_KEY";          // int: 1 on, 0 off
    static constexpr std::string_view VIBRATION_PPK = "VIBRATION_KEY";  // int: 1 on, 0 off
    static constexpr std::string_view SIDES_HINT_SEEN_PPK =
        "TARNWICK_SIDES_HINT_SEEN";  // int: 1 once the first level's hint of the two sides led to a hit
};

}  // namespace Tarnwick

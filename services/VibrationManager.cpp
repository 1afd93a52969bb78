/*
 * Hands pulses to the platform haptics only while the stored switch is on; the switch is read from
 * the store on each call, so a toggle already governs the next pulse.
 */
#include "services/VibrationManager.h"

#include "data/PreferenceKey.h"
#include "platform/core/Engine.h"
#include "platform/core/Haptics.h"
#include "platform/storage/PreferenceStore.h"

namespace Tarnwick {

bool VibrationManager::IsVibrationOff() const {
    return engine().preferences().getInt(PreferenceKey::VIBRATION_PPK, 1) == 0;
}

void VibrationManager::ToggleVibration() {
    engine().preferences().setInt(PreferenceKey::VIBRATION_PPK, IsVibrationOff() ? 1 : 0);
}

void VibrationManager::Vibrate(Pulse pulse) {
    if (!IsVibrationOff()) engine().haptics().vibrate(pulse.seconds, pulse.strength);
}

}  // namespace Tarnwick

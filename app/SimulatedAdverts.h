#pragma once
// The desktop's ad networks: one simulated ad service per services registry, behind both SDK stand-ins
// and advanced once per frame by its driver on the registry's object (only the first registry, and so
// its service, stays for the run).
#include "scenes/AdvertsBuilder.h"

#include <memory>

namespace engine::ads {
class SimulatedAdService;
}

scenes::AdNetworks simulatedAdNetworks();

// The advert service of the registry that stays for the run, for the scripted driver's `ad` commands and
// the window's advert overlay.
std::shared_ptr<engine::ads::SimulatedAdService> runningAdService();

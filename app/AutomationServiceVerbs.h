#pragma once
// Driver verbs for the platform services: the clock, the advert outcomes and the app's pause state.
#include <optional>
#include <string>
#include <vector>

#include "app/Automation.h"

namespace app {

/// Runs `clock ...`, `ads ...` or `app ...` (words unquoted); nullopt for any other verb.
std::optional<StepResult> RunServiceVerb(engine::World& world, const std::vector<std::string>& words);

}  // namespace app

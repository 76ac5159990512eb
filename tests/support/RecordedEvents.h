/*
 * Reads back the analytics events of a test world, as a list of names or a check for one name.
 */
#pragma once
// The analytics events a test world recorded, by name.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/Services.h"

namespace recorded {

inline std::vector<std::string> Events(engine::World& world) {
    std::vector<std::string> names;
    // The cast throws std::bad_cast if the world's analytics service is not the recording one.
    auto& rec = dynamic_cast<engine::RecordingAnalyticsService&>(*world.services().analytics);
    for (const auto& e : rec.events()) names.push_back(e.name);
    return names;
}

inline bool HasEvent(engine::World& world, std::string_view name) {
    const std::vector<std::string> names = Events(world);
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace recorded

#pragma once
// Scripts of the level that come with later vehicle, advert and free-roam work are reached by
// class name through reflection, so the level runs (and tests) before they exist and each call
// is skipped while they are absent, as "each if present" reads.
#include <string_view>

#include "engine/core/World.h"

namespace game {

/// The first live behaviour of the named class (active ones first); null when the class is not
/// built in or no instance lives.
engine::Behaviour* FindLiveByClass(std::string_view className);

/// The first component of the named class on the object or below it (inactive ones too).
engine::Behaviour* FindInChildrenByClass(engine::GameObject* root, std::string_view className);

/// Calls a reflected method on the target; false when the target is null or lacks the method.
/// What the method throws is logged under `what` and swallowed, so the caller's step still runs.
bool CallIfPresent(engine::Object* target, std::string_view method, const engine::Arg& arg = {},
                   std::string_view what = "");

/// Reads a list-of-references field by name (for example a crane's camera positions); a single
/// reference field reads as a list of one (none when null).
std::vector<engine::Object*> ReadRefList(engine::Object* target, std::string_view field);

}  // namespace game

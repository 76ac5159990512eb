#pragma once
// The shortcuts a player tries before doing a level's job: standing still, driving straight to
// where the job ends without working the tool, and doing all of the job but one stone or pallet.
// None of them may finish a level.
#include <string>

#include "autopilot/Autopilot.h"

namespace autopilot {

enum class Shortcut {
    StandStill,      ///< no input for the whole countdown, or 120 s on an untimed level
    DriveToTheGoal,  ///< the drive keys (or the walk keys) to each finish, bay and drop in turn
    AllButOne,       ///< one stone or pallet too few in the world, then the mode's own strategy
};

const char* ShortcutName(Shortcut s);

struct ShortcutResult {
    bool applies = true;     ///< false where the level has no stones or pallets to hold back
    bool completed = false;  ///< the shortcut finished the level
    std::string message;     ///< what finished it, or why it could not be tried
};

ShortcutResult TryShortcut(Level level, Shortcut s);

}  // namespace autopilot

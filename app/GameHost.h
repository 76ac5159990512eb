#pragma once
// Builds a running game from the command line: the world with its settings store and services,
// the content root and the start scene. The window and the headless loop both drive it.
#include <filesystem>
#include <memory>
#include <ostream>

#include "app/CommandLine.h"

namespace engine {
class World;
}

namespace app {

/// Where content is when --content is not given: beside the binary (content/), in an installed
/// prefix (../share/construction-sim/content from bin/), else the source checkout the game was built from.
std::filesystem::path FindContentRoot();

/// The world for a run: the SQLite store at --prefs (or the user's data directory), the
/// desktop's services (--device-memory, --offline; headless and scripted runs record browser
/// addresses instead of opening them), frame time from --fps (60 by default).
/// Throws std::runtime_error when the settings store cannot be created.
std::unique_ptr<engine::World> MakeWorld(const CommandLine& cl);
/// MakeWorld, printing why on `err` and returning null when the world cannot be made.
std::unique_ptr<engine::World> TryMakeWorld(const CommandLine& cl, std::ostream& err);

/// Loads the start scene at once (build index 0, or --scene); false with the errors on `err`.
bool LoadStartScene(engine::World& world, const CommandLine& cl, std::ostream& err);

/// The headless run: plays --script, or steps --frames frames, or runs at the target frame rate until the
/// game quits or SIGINT/SIGTERM arrives; the settings store is checkpointed on the way out.
int RunHeadless(const CommandLine& cl, std::ostream& out, std::ostream& err);
/// The line a run stopped by SIGINT, SIGTERM or SIGHUP ends with, once the store is checkpointed.
void ReportStop(std::ostream& err);

}  // namespace app

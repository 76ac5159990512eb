#include <cstdlib>
#include <iostream>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "engine/core/Log.h"
#ifdef CSIM_HAS_WINDOW
#include "app/window/WindowGame.h"
#endif

int main(int argc, char** argv) {
    app::CommandLine cl;
    try {
        cl = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "construction-sim: " << e.what() << "\n";
        return 1;
    }
    if (cl.help) {
        std::cout << app::Usage();
        return 0;
    }
    if (!engine::SetLogLevel(cl.logLevel)) {
        std::cerr << "construction-sim: unknown log level '" << cl.logLevel << "'\n";
        return 1;
    }
    if (cl.headless) return app::RunHeadless(cl, std::cout, std::cerr);
#ifdef CSIM_HAS_WINDOW
    // Without a display SDL falls back to an off-screen driver and the game would play unseen until
    // killed. An explicit SDL_VIDEODRIVER is the caller's choice and is left to SDL.
    auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return v == nullptr || v[0] == '\0';
    };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER")) {
        std::cerr << "construction-sim: no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "  To play without a window: construction-sim --headless [--frames N | --script FILE]\n"
                     "  For a window on a virtual display: xvfb-run -a construction-sim ...\n";
        return 2;
    }
    return app::RunWindowed(cl, std::cout, std::cerr);
#else
    std::cerr << "construction-sim: built without a window; use --headless\n";
    return 1;
#endif
}

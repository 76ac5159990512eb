/*
 * Turns the argument list into a CommandLine in one pass from left to right, and throws
 * std::invalid_argument at the first thing it cannot accept. Number helpers check the text of a
 * value; limits and conflicts between options wait until the pass is over, so the order of the
 * options does not affect them. A repeated option overwrites its earlier value. The log level is
 * passed on unchecked, for main to validate.
 */
#include "app/CommandLine.h"

#include <stdexcept>
#include <string>

namespace app {

namespace {
// Accepts the text only if stoi consumed all of it: "12x" stops at 2 of 3 characters and is
// refused. Signs pass, so range limits are left to the caller.
int ParseInt(const std::string& flag, const std::string& v) {
    size_t used = 0;
    int n = 0;
    try {
        n = std::stoi(v, &used);
    } catch (const std::exception&) {
        // Text without digits and numbers too big for int both end here; zero then differs from
        // the length of any non-empty text.
        used = 0;
    }
    // Empty text needs its own test, because 0 characters used equals its size of 0.
    if (used != v.size() || v.empty())
        throw std::invalid_argument(flag + " expects a whole number, got '" + v + "'");
    return n;
}

uint64_t ParseSeed(const std::string& flag, const std::string& v) {
    size_t used = 0;
    uint64_t n = 0;
    try {
        n = std::stoull(v, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoull takes "-1" and wraps it to 18446744073709551615, so a leading minus is refused here.
    if (used != v.size() || v.empty() || v[0] == '-')
        throw std::invalid_argument(flag + " expects a whole number, got '" + v + "'");
    return n;
}
}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, and the loop's own ++i then steps past it. The next argument is
        // taken whatever it looks like: "--script --offline" names a script called "--offline".
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " expects a value");
            return args[++i];
        };
        if (a == "--headless")
            c.headless = true;
        else if (a == "--script")
            c.script = value();
        else if (a == "--prefs") {
            // An empty path would play on a store nothing saves to.
            if (value().empty()) throw std::invalid_argument("--prefs expects a file path, got an empty one");
            // value() has already advanced i to the path; a second call would swallow the
            // following argument.
            c.prefs = args[i];
        } else if (a == "--device-memory")
            c.deviceMemoryMB = ParseInt(a, value());
        else if (a == "--offline")
            c.offline = true;
        else if (a == "--fps")
            c.fps = ParseInt(a, value());
        else if (a == "--frames")
            c.frames = ParseInt(a, value());
        else if (a == "--screenshot")
            c.screenshot = value();
        else if (a == "--record")
            c.record = value();
        else if (a == "--log-level")
            c.logLevel = value();
        else if (a == "--scene")
            c.startScene = value();
        else if (a == "--content")
            c.contentRoot = value();
        else if (a == "--ads") {
            c.ads = value();
            if (c.ads != "fill" && c.ads != "nofill" && c.ads != "error")
                throw std::invalid_argument("--ads expects fill, nofill or error, got '" + c.ads + "'");
        } else if (a == "--seed")
            c.seed = ParseSeed(a, value());
        else if (a == "--help" || a == "-h")
            c.help = true;
        else
            throw std::invalid_argument("unknown option '" + a + "' (see --help)");
    }
    // Zero is allowed and makes a headless run step no frames.
    if (c.frames && *c.frames < 0) throw std::invalid_argument("--frames must not be negative");
    // MakeWorld divides 1 by this number to get the frame time, so zero cannot pass.
    if (c.fps && *c.fps <= 0) throw std::invalid_argument("--fps must be positive");
    // The game sizes its quality from this; 16 TB is beyond any device it runs on.
    constexpr int kMaxDeviceMemoryMB = 16 * 1024 * 1024;
    // The limit works out at 16777216, which Usage() spells out by hand; change both together.
    if (c.deviceMemoryMB && (*c.deviceMemoryMB <= 0 || *c.deviceMemoryMB > kMaxDeviceMemoryMB))
        throw std::invalid_argument("--device-memory expects a size in MB from 1 to " +
                                    std::to_string(kMaxDeviceMemoryMB) + ", got " +
                                    std::to_string(*c.deviceMemoryMB));
    if (c.headless && c.screenshot)
        throw std::invalid_argument("--screenshot needs the window; it cannot be combined with --headless");
    return c;
}

// Printed only after the whole line has parsed, so a bad option beside --help still gives an
// error.
std::string Usage() {
    return "usage: construction-sim [options]\n"
           "  --headless            run without a window (with neither --script nor --frames: until\n"
           "                        SIGINT/SIGTERM or the game quits, at the --fps rate)\n"
           "  --script FILE         run an automation script (exit 0 when it passes, 1 when not)\n"
           "  --prefs PATH          settings store file (default: the user's data directory)\n"
           "  --device-memory MB    report this memory size to the game (1 to 16777216)\n"
           "  --offline             report no network\n"
           "  --ads MODE            advert loads: fill (default), nofill or error\n"
           "  --seed N              seed the random source, so a run repeats\n"
           "  --fps N               frame rate (headless: simulated frames per second)\n"
           "  --frames N            stop after N frames\n"
           "  --screenshot FILE     write a PNG of the window when the run ends (windowed)\n"
           "  --record FILE         write what the player does in the window as a replayable script\n"
           "  --scene NAME          start in this scene instead of build index 0\n"
           "  --content DIR         load scenes, templates and assets from DIR instead of content/\n"
           "  --log-level LEVEL     trace, debug, info, warn, error, off\n";
}

}  // namespace app

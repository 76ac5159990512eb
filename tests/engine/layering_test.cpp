// Layers by their includes: engine <- game <- app, backends private. Scans the source tree, so a
// wrong-way include fails the build's tests with the file, the line and what to do instead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Include {
    std::string file;  ///< relative to the repository root, e.g. "engine/core/World.h"
    int line;
    // The rules compare this text with the file paths above, so an engine header is recognised
    // when it is included by its path from the root, such as "engine/core/World.h".
    std::string target;  ///< what is between the quotes or brackets
};

enum class Backend { None, Window, Bullet };

// Both patterns are tied to the start of the text. "BulletDynamics/Vehicle/btRaycastVehicle.h" is
// Bullet, but the engine's own "engine/physics/BulletConvert.h" is not; such wrappers are found
// through the set of Bullet-including headers instead.
Backend BackendOf(const std::string& target) {
    static const std::regex window(R"(^(SDL2?/|SDL[_.]|GL/|epoxy/|imgui|backends/imgui))");
    static const std::regex bullet(R"(^(bt[A-Z]\w*\.h$|Bullet\w*/|LinearMath/))");
    if (std::regex_search(target, window)) return Backend::Window;
    if (std::regex_search(target, bullet)) return Backend::Bullet;
    return Backend::None;
}

// The engine's own floors, lowest first: a folder includes only the folders below it (and itself);
// the headers directly under engine/ (the script header) stand on top.
const std::vector<std::string> kEngineFloors = {"time", "core",  "prefs", "scene",    "render", "physics",
                                                "anim", "audio", "ui",    "services", "kits",   "vehicle"};

/// The folder right under engine/ ("" for engine/ itself), or nothing outside the engine.
std::optional<std::string> EngineFolder(const std::string& path) {
    if (path.rfind("engine/", 0) != 0) return std::nullopt;
    // 7 is the length of "engine/". "engine/core/World.h" gives "core", while "engine/Script.h"
    // has no further slash and gives the empty string.
    const std::string rest = path.substr(7);
    const size_t slash = rest.find('/');
    return slash == std::string::npos ? std::string() : rest.substr(0, slash);
}

// A higher index means a higher floor; -1 marks a folder that has no place in the list.
int FloorOf(const std::string& folder) {
    for (size_t i = 0; i < kEngineFloors.size(); ++i)
        if (kEngineFloors[i] == folder) return static_cast<int>(i);
    return -1;
}

// Pass the folder with its closing slash, or "engine" would also match a sibling such as
// "engine_tools/".
bool Under(const std::string& path, const char* dir) {
    return path.rfind(dir, 0) == 0;
}
bool IsHeader(const std::string& path) {
    return path.ends_with(".h") || path.ends_with(".hpp") || path.ends_with(".inl");
}

/// Every rule broken by these includes, one line each, saying how to fix it.
std::vector<std::string> Violations(const std::vector<Include>& includes) {
    // Works on the whole list at once: two sets of headers are built first, then each include is
    // judged against them. One include can break several rules and so give several lines, as when
    // a render header includes a physics header that pulls in Bullet.
    std::vector<std::string> out;
    auto report = [&](const Include& inc, const std::string& why) {
        out.push_back(inc.file + ":" + std::to_string(inc.line) + ": includes <" + inc.target + ">: " + why);
    };
    // Engine headers that pull in Bullet, and who includes them.
    // Private headers of the physics module may include each other; the set is closed over that.
    std::set<std::string> bulletHeaders;
    // The starting set: engine headers that name a Bullet header directly.
    for (const Include& inc : includes)
        if (Under(inc.file, "engine/") && IsHeader(inc.file) && BackendOf(inc.target) == Backend::Bullet)
            bulletHeaders.insert(inc.file);
    // Repeats until a pass adds nothing, because the includes come in no useful order: a header
    // may be listed before the one that makes it count. It ends because insert reports true only
    // for a new name and the names are finite.
    for (bool grew = true; grew;) {
        grew = false;
        for (const Include& inc : includes)
            if (Under(inc.file, "engine/physics/") && IsHeader(inc.file) && bulletHeaders.count(inc.target))
                grew |= bulletHeaders.insert(inc.file).second;
    }
    // Public headers: what the script header, the game or the app reach through headers.
    std::set<std::string> publicHeaders{"engine/Script.h"};
    // Source files count here as well as headers: whatever the game or the app includes from the
    // engine is public.
    for (const Include& inc : includes)
        if ((Under(inc.file, "game/") || Under(inc.file, "app/")) && Under(inc.target, "engine/"))
            publicHeaders.insert(inc.target);
    // This set spreads the other way from the Bullet one: from a public header down to the engine
    // headers it includes, however deep.
    for (bool grew = true; grew;) {
        grew = false;
        for (const Include& inc : includes)
            if (publicHeaders.count(inc.file) && Under(inc.target, "engine/"))
                grew |= publicHeaders.insert(inc.target).second;
    }
    for (const Include& inc : includes) {
        const Backend backend = BackendOf(inc.target);
        if (Under(inc.file, "engine/")) {
            if (Under(inc.target, "game/") || Under(inc.target, "app/"))
                report(inc,
                       "the engine knows nothing of the game or the app; move the code up a layer or "
                       "give the engine a hook the upper layer fills in");
            if (backend == Backend::Window)
                report(inc,
                       "window, GL and ImGui code belongs in app/window; keep the engine's side as data");
            // The report falls on the header that includes a Bullet-carrying engine header, not on
            // the line that includes Bullet itself. Physics headers may do so as long as they are
            // not public, and .cpp files pass because nobody inherits their includes.
            if (bulletHeaders.count(inc.target) && IsHeader(inc.file) &&
                (!Under(inc.file, "engine/physics/") || publicHeaders.count(inc.file)))
                report(inc,
                       "this header includes Bullet, which makes every includer see Bullet types; include "
                       "it from .cpp files only and keep Bullet types out of public headers");
        }
        // Skips includes that leave the engine, stay in one folder, or start from a header
        // directly under engine/, which may reach any floor.
        if (const auto from = EngineFolder(inc.file), to = EngineFolder(inc.target);
            from && to && !from->empty() && *from != *to) {
            // Render is at 4 and physics at 5, so render including physics is reported and the
            // reverse passes. For a target directly under engine/ the floor number is only a
            // filler; the empty folder name is what gets it reported.
            const int below = FloorOf(*from), above = FloorOf(to->empty() ? *from : *to);
            // An unplaced folder has no order to compare, so it gets this message in place of the
            // floor one.
            if (below < 0)
                report(inc, "engine/" + *from + " has no floor yet; give it its place in kEngineFloors");
            else if (to->empty() || above < 0 || above > below)
                report(inc,
                       "engine/" + *from + " stands below engine/" + *to +
                           " (the floors run time, core, prefs, scene, render, physics, anim, audio, ui, "
                           "services, kits, vehicle); move the shared piece down or let the upper "
                           "folder hook in");
        }
        if (Under(inc.file, "game/")) {
            if (Under(inc.target, "app/"))
                report(inc, "the game never includes the app; move what both need into the engine");
            if (backend != Backend::None)
                report(inc, "scripts use the engine's types (engine/Script.h), never a backend's headers");
            if (inc.target == "engine/core/WorldAccess.h")
                report(inc, "the world's construction hooks are engine internals; scripts use Instantiate");
        }
        // Unlike the engine's own rule, this one covers .cpp files too.
        if ((Under(inc.file, "game/") || Under(inc.file, "app/")) && bulletHeaders.count(inc.target))
            report(inc, "this engine header includes Bullet; use the public physics headers instead");
    }
    return out;
}

std::vector<Include> Scan(const fs::path& root) {
    // Allows spaces around the hash and captures the name between quotes or brackets. Since the
    // hash must come first on the line, an include behind // is ignored.
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> out;
    for (const char* layer : {"engine", "game", "app"}) {
        // A missing layer is skipped without an error; the count check in the test below catches a
        // scan that found almost nothing.
        if (!fs::exists(root / layer)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / layer)) {
            if (!entry.is_regular_file()) continue;
            const std::string ext = entry.path().extension().string();
            if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".inl") continue;
            // Forward slashes on each platform, which the prefix tests rely on.
            const std::string rel = fs::relative(entry.path(), root).generic_string();
            std::ifstream in(entry.path());
            std::string text;
            int line = 0;
            std::smatch m;
            while (std::getline(in, text)) {
                ++line;
                // The match points into text, so the name is copied into the Include before the
                // next getline overwrites it.
                if (std::regex_search(text, m, include)) out.push_back({rel, line, m[1]});
            }
        }
    }
    return out;
}

TEST(LayeringTest, NoIncludeCrossesALayerTheWrongWay) {
    // The tests folder's parent is taken as the repository root.
    const fs::path root = fs::path(CSIM_TEST_DIR).parent_path();
    const auto includes = Scan(root);
    // Without this, a wrong root would give an empty list, no violations and a passing test.
    ASSERT_GT(includes.size(), 100u) << "the scan found too little under " << root;
    std::string all;
    // Collects all violations so that one run shows the full list.
    for (const std::string& v : Violations(includes)) all += v + "\n";
    EXPECT_TRUE(all.empty()) << all;
}

TEST(LayeringTest, EachRuleCatchesItsCase) {
    struct Case {
        Include include;
        bool broken;
    };
    const Case cases[] = {
        {{"engine/core/World.cpp", 1, "game/core/Keys.h"}, true},
        {{"engine/ui/Canvas.h", 1, "app/Automation.h"}, true},
        {{"engine/render/Camera.cpp", 1, "SDL2/SDL.h"}, true},
        {{"engine/render/Camera.cpp", 1, "epoxy/gl.h"}, true},
        {{"game/menu/MenuScript.cpp", 1, "app/Cli.h"}, true},
        {{"game/menu/MenuScript.cpp", 1, "imgui.h"}, true},
        {{"game/menu/MenuScript.cpp", 1, "GL/gl.h"}, true},
        {{"game/level/Truck.cpp", 1, "btBulletDynamicsCommon.h"}, true},
        {{"game/level/Truck.cpp", 1, "BulletDynamics/Vehicle/btRaycastVehicle.h"}, true},
        {{"game/level/Truck.cpp", 1, "LinearMath/btVector3.h"}, true},
        {{"game/level/Truck.cpp", 1, "engine/core/WorldAccess.h"}, true},
        {{"engine/physics/Collider.h", 1, "btBulletDynamicsCommon.h"}, false},  // alone: see below
        {{"engine/physics/Collider.cpp", 1, "btBulletDynamicsCommon.h"}, false},
        {{"engine/vehicle/VehicleController.cpp", 1, "BulletDynamics/Vehicle/btRaycastVehicle.h"}, false},
        {{"game/menu/MenuScript.cpp", 1, "engine/Script.h"}, false},
        {{"app/window/Window.cpp", 1, "SDL2/SDL.h"}, false},
        {{"engine/core/World.cpp", 1, "spdlog/spdlog.h"}, false},
        // The engine's floors.
        {{"engine/core/World.cpp", 1, "engine/prefs/PlayerPrefs.h"}, true},
        {{"engine/core/World.cpp", 1, "engine/services/Services.h"}, true},
        {{"engine/time/Time.cpp", 1, "engine/core/World.h"}, true},
        {{"engine/render/RenderFrameBuilder.cpp", 1, "engine/physics/Collider.h"}, true},
        {{"engine/scene/Assets.cpp", 1, "engine/render/Texture.h"}, true},
        {{"engine/core/World.h", 1, "engine/Script.h"}, true},
        {{"engine/newfolder/Thing.cpp", 1, "engine/core/World.h"}, true},
        {{"engine/core/World.h", 1, "engine/time/Scheduler.h"}, false},
        {{"engine/physics/ColliderWire.cpp", 1, "engine/render/RenderFrameBuilder.h"}, false},
        {{"engine/vehicle/VehicleController.cpp", 1, "engine/physics/Rigidbody.h"}, false},
        {{"engine/Script.h", 1, "engine/vehicle/VehicleController.h"}, false},
    };
    // Each case is judged as if it were the whole program, so the header sets are built from that
    // one include. That is why a physics header including Bullet passes here: nothing else
    // includes it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.include.file + " -> " + c.include.target);
        EXPECT_EQ(Violations({c.include}).empty(), !c.broken);
    }
    // A Bullet-including header may be used by .cpp files and the physics module's private headers,
    // never by a public header (one the script header, the game or the app reach) or upper layers.
    const Include privateHeader{"engine/physics/BulletConvert.h", 3, "LinearMath/btVector3.h"};
    // This include makes Rigidbody.h public, and whatever Rigidbody.h includes with it.
    const Include scriptApi{"engine/Script.h", 1, "engine/physics/Rigidbody.h"};
    // PhysicsWorld.h joins the Bullet-carrying set, but nothing public reaches it, so it passes.
    EXPECT_TRUE(
        Violations({privateHeader, {"engine/physics/PhysicsWorld.h", 2, "engine/physics/BulletConvert.h"}})
            .empty());
    EXPECT_TRUE(
        Violations({privateHeader, {"engine/physics/Rigidbody.cpp", 2, "engine/physics/BulletConvert.h"}})
            .empty());
    // The leak is reported where it starts and where the script header picks it up.
    EXPECT_FALSE(
        Violations(
            {privateHeader, scriptApi, {"engine/physics/Rigidbody.h", 2, "engine/physics/BulletConvert.h"}})
            .empty());
    // Exactly one line: the target begins with "engine/", so the rule against backend headers
    // stays quiet and only the one on Bullet-carrying engine headers reports.
    EXPECT_EQ(
        Violations({privateHeader, {"game/level/Truck.cpp", 2, "engine/physics/BulletConvert.h"}}).size(),
        1u);
}

}  // namespace

/*
 * Loads, unloads and looks up the scenes of a world and keeps the cache of hidden template
 * objects. Load and unload requests are queued and carried out in OnFrameStart, while the direct
 * load functions act at once; both ways lead to LoadText as soon as the scene's text is at hand.
 * LoadText builds the new scene beside the running ones and lets it take over only if the builder
 * reports no error. Failures are logged and returned in the result, and queued loads also pass
 * them to the loadFailed_ callback. The static functions at the end forward to the SceneSystem of
 * the current world.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/WorldAccess.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneBuilder.h"

namespace engine {

// The switch has no default, so compilers that warn about unhandled enumerators can point here
// when a kind is added. The "?" covers a value outside the enum.
const char* SceneErrorKindName(SceneErrorKind k) {
    switch (k) {
        case SceneErrorKind::MissingFile:
            return "missing file";
        case SceneErrorKind::MalformedJson:
            return "malformed JSON";
        case SceneErrorKind::BadStructure:
            return "bad structure";
        case SceneErrorKind::UnknownClass:
            return "unknown class";
        case SceneErrorKind::UnknownField:
            return "unknown field";
        case SceneErrorKind::WrongType:
            return "wrong type";
        case SceneErrorKind::BadReference:
            return "bad reference";
        case SceneErrorKind::UnknownMethod:
            return "unknown method";
        case SceneErrorKind::MissingTemplate:
            return "missing template";
        case SceneErrorKind::TemplateCycle:
            return "template cycle";
        case SceneErrorKind::MissingAsset:
            return "missing asset";
    }
    return "?";
}

// Each non-empty part brings its own ": ", so an error with a file and a field but no object path
// reads "a.json: Image.sprite: message", without a gap.
std::string SceneError::ToString() const {
    std::string out;
    for (const std::string* part : {&file, &objectPath, &field})
        if (!part->empty()) out += *part + ": ";
    return out + message;
}

// Puts one error on each line, with a newline after the last one too; without errors the text is
// empty.
std::string SceneLoadResult::ErrorText() const {
    std::string out;
    for (const SceneError& e : errors) out += e.ToString() + "\n";
    return out;
}

// The content root starts as a path fixed at compile time and holds until SetContentRoot replaces
// it.
SceneSystem::SceneSystem(World& world) : world_(world), contentRoot_(CSIM_CONTENT_DIR) {}

SceneSystem::~SceneSystem() = default;

// Everything derived from the old root has to go with it: the build list is read again at its next
// use, and the asset database is moved to the same root. Scenes that are already loaded are not
// touched here.
void SceneSystem::SetContentRoot(const std::filesystem::path& root) {
    contentRoot_ = root;
    buildList_.reset();
    hiddenTemplates_.clear();  // later references build from the new root's templates
    world_.GetSystem<AssetDatabase>().SetContentRoot(root);
}

std::string SceneSystem::DisplayPath(const std::filesystem::path& file) const {
    // The base is the folder above the content root, so the root's own name stays in the message:
    // with root /game/content, the file /game/content/scenes/A.json shows as
    // content/scenes/A.json. A root written with a trailing slash has no filename, and its first
    // parent_path only drops the slash, hence the second one.
    std::filesystem::path base =
        contentRoot_.has_filename() ? contentRoot_.parent_path() : contentRoot_.parent_path().parent_path();
    auto rel = file.lexically_relative(base);
    // The comparison works on the path text alone, without looking at the disk. A file outside the
    // base, whose relative path is empty or begins with "..", is shown with its path as given.
    return rel.empty() || *rel.begin() == ".." ? file.string() : rel.generic_string();
}

// ---- requests -----------------------------------------------------------------------------------

void SceneSystem::RequestLoad(std::string_view name, LoadSceneMode mode) {
    // Only one of name and index is meaningful in a request; the -1 here fills the unused index,
    // and Process picks the field to read by the kind.
    requests_.push_back({Request::LoadByName, std::string(name), -1, mode});
}

void SceneSystem::RequestLoad(int buildIndex, LoadSceneMode mode) {
    requests_.push_back({Request::LoadByIndex, {}, buildIndex, mode});
}

void SceneSystem::RequestUnload(std::string_view name) {
    requests_.push_back({Request::Unload, std::string(name), -1, {}});
}

void SceneSystem::OnFrameStart(World&) {
    // Requests made while these run (by Awake of the new objects) wait for the next frame.
    auto batch = std::move(requests_);
    // A moved-from vector is valid but its content is unspecified, so it is cleared explicitly;
    // otherwise old requests could be run again next frame.
    requests_.clear();
    for (const Request& r : batch) Process(r);
}

// Carries out one queued request. The return value of UnloadNow can be dropped because it logs its
// own refusals.
void SceneSystem::Process(const Request& r) {
    if (r.kind == Request::Unload) {
        UnloadNow(r.name);
        return;
    }
    const SceneLoadResult result =
        r.kind == Request::LoadByName ? LoadNow(r.name, r.mode) : LoadNow(r.buildIndex, r.mode);
    // By now a failed load has already been logged by FailLoad, so without a callback there is
    // nothing left to do.
    if (result.ok || !loadFailed_) return;
    const auto& list = buildList();
    // The callback gets both name and index, whichever one the request carried. A load by name may
    // yield index -1; a load by an index outside the list, say 7, has no name and is passed on as
    // "build index 7".
    const int index = r.kind == Request::LoadByName ? BuildIndexOf(r.name) : r.buildIndex;
    const std::string name = r.kind == Request::LoadByName ? r.name
                             : index >= 0 && index < static_cast<int>(list.size())
                                 ? list[static_cast<size_t>(index)]
                                 : "build index " + std::to_string(index);
    loadFailed_(name, index, result);
}

// ---- loading ------------------------------------------------------------------------------------

void SceneSystem::FailLoad(SceneLoadResult& result, std::string_view what) {
    // Only logs; the result itself goes back to the caller unchanged.
    Log().error("scene load of {} failed with {} error(s):", what, result.errors.size());
    for (const SceneError& e : result.errors) Log().error("  {}", e.ToString());
}

// Reads the build list at first use and keeps it. The returned reference points into buildList_,
// so it does not outlive a call of SetContentRoot.
const std::vector<std::string>& SceneSystem::buildList() {
    if (buildList_) return *buildList_;
    // Set to an empty list before the file is read, so a missing or malformed file also counts as
    // read: the message is logged once, not at every query, until SetContentRoot resets the list.
    buildList_.emplace();
    const auto file = contentRoot_ / "scenes" / "build-list.json";
    auto text = ReadContentFile(file);
    if (!text) {
        Log().warn("scenes: no build list at {}", file.string());
        return *buildList_;
    }
    std::vector<SceneError> errors;
    auto doc = SceneBuilder::Parse(*text, DisplayPath(file), errors);
    // A single entry that is not a string rejects the whole list, because positions are build
    // indices. Skipping the 3 in ["Menu", 3, "Game"] would move "Game" from index 2 to 1.
    if (doc && doc->is_array() &&
        std::all_of(doc->begin(), doc->end(), [](const Json& e) { return e.is_string(); })) {
        for (const auto& e : *doc) buildList_->push_back(e.get<std::string>());
    } else {
        Log().error("{}: the build list must be a JSON array of scene names{}", DisplayPath(file),
                    errors.empty() ? std::string() : " (" + errors.front().message + ")");
    }
    return *buildList_;
}

// Gives the first position if a name is listed twice, and -1 if it is not listed. A scene outside
// the list can still be loaded by name and then carries -1.
int SceneSystem::BuildIndexOf(std::string_view name) {
    const auto& list = buildList();
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::optional<std::filesystem::path> SceneSystem::FindSceneFile(std::string_view name) const {
    return FindContentJson(contentRoot_ / "scenes", name);
}

SceneLoadResult SceneSystem::LoadNow(std::string_view name, LoadSceneMode mode) {
    SceneLoadResult result;
    // The name is checked before it becomes part of a path, and the same check later chooses
    // between the two error messages.
    auto file = IsValidContentName(name) ? FindSceneFile(name) : std::nullopt;
    if (!file) {
        result.errors.push_back({SceneErrorKind::MissingFile,
                                 {},
                                 {},
                                 {},
                                 IsValidContentName(name)
                                     ? "no scene '" + std::string(name) + "' (looked for scenes/" +
                                           std::string(name) + ".json and in the subfolders of " +
                                           (contentRoot_ / "scenes").string() + ")"
                                     : "'" + std::string(name) + "' is not a valid scene name"});
        FailLoad(result, "'" + std::string(name) + "'");
        return result;
    }
    return LoadFile(*file, name, BuildIndexOf(name), mode);
}

SceneLoadResult SceneSystem::LoadNow(int buildIndex, LoadSceneMode mode) {
    const auto& list = buildList();
    // With a missing or malformed build list the size is 0, so any index ends here and the message
    // says that the list has 0 entries.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
        SceneLoadResult result;
        result.errors.push_back({SceneErrorKind::MissingFile,
                                 {},
                                 {},
                                 {},
                                 "no scene at build index " + std::to_string(buildIndex) +
                                     " (the build list has " + std::to_string(list.size()) + ")"});
        FailLoad(result, "build index " + std::to_string(buildIndex));
        return result;
    }
    // A string of its own rather than a reference into the list, which SetContentRoot can discard
    // while the load runs other code.
    const std::string name = list[static_cast<size_t>(buildIndex)];
    auto file = IsValidContentName(name) ? FindSceneFile(name) : std::nullopt;
    if (!file) {
        SceneLoadResult result;
        result.errors.push_back({SceneErrorKind::MissingFile,
                                 {},
                                 {},
                                 {},
                                 "build index " + std::to_string(buildIndex) + " names '" + name +
                                     "', but there is no scenes/" + name + ".json"});
        FailLoad(result, "build index " + std::to_string(buildIndex));
        return result;
    }
    return LoadFile(*file, name, buildIndex, mode);
}

SceneLoadResult SceneSystem::LoadFromString(std::string_view json, std::string_view virtualFileName,
                                            LoadSceneMode mode) {
    // The scene is named after the file name without folder and extension, so "tests/Arena.json"
    // gives "Arena". No file of that name has to exist; the full text serves only as the location
    // in error messages.
    const std::string name = std::filesystem::path(std::string(virtualFileName)).stem().string();
    return LoadText(json, std::string(virtualFileName), name, BuildIndexOf(name), mode);
}

SceneLoadResult SceneSystem::LoadFile(const std::filesystem::path& file, std::string_view name,
                                      int buildIndex, LoadSceneMode mode) {
    // A file that was found may still be unreadable, and that is reported as MissingFile too, this
    // time with the file's path.
    auto text = ReadContentFile(file);
    if (!text) {
        SceneLoadResult result;
        result.errors.push_back(
            {SceneErrorKind::MissingFile, DisplayPath(file), {}, {}, "cannot read the file"});
        FailLoad(result, "'" + std::string(name) + "'");
        return result;
    }
    return LoadText(*text, DisplayPath(file), name, buildIndex, mode);
}

SceneLoadResult SceneSystem::LoadText(std::string_view text, const std::string& displayFile,
                                      std::string_view name, int buildIndex, LoadSceneMode mode) {
    SceneLoadResult result;
    // Comes before the parse, so it also runs for loads that fail further on.
    world_.prefs().checkpoint();
    auto doc = SceneBuilder::Parse(text, displayFile, result.errors);
    // Nothing has been created in the world at this point, so a document that does not parse needs
    // no cleaning up.
    if (!doc) {
        FailLoad(result, "'" + std::string(name) + "'");
        return result;
    }
    // Build the whole scene first, out of sight of the running ones; only a clean build replaces them.
    const int newId = world_.CreateScene(name, buildIndex, displayFile);
    {
        // The scope covers the building and the closing of a failed build. It must end before the
        // old scenes close and ActivateNew runs, hence the separate block.
        WorldAccess::ConstructionScope scope(world_);
        SceneBuilder builder(*this, world_);
        builder.BuildScene(*doc, displayFile, newId);
        result.errors = builder.errors();
        // A failed build is removed before any of its objects is activated. The running scenes
        // have not been touched yet, so the game goes on as before the request.
        if (!result.errors.empty()) world_.CloseScene(newId);
    }
    if (!result.errors.empty()) {
        FailLoad(result, "'" + std::string(name) + "'");
        return result;
    }
    if (mode == LoadSceneMode::Single) {
        // The scenes to close are gathered first, because closing one changes the set being walked
        // and listeners run in between. With scenes 1 and 2 open and newId 3, the list holds 1 and
        // 2. An additive load skips this block, so the other scenes and the active scene stay.
        std::vector<Scene> closing;
        for (const SceneRecord* s : world_.scenes())
            if (s->id != newId) closing.push_back(MakeScene(*s));
        for (const Scene& s : closing) {
            world_.CloseScene(s.handle);
            Scene gone = s;
            gone.isLoaded = false;
            NotifyUnloaded(gone);
        }
        // Set after the old scenes are gone but before activation, so code that runs while the new
        // objects wake already sees the new scene as the active one.
        world_.SetActiveScene(newId);
    }
    // Activation runs code of the new objects, which may add or remove roots, so it works from a
    // separate list.
    std::vector<GameObject*> roots = world_.scene(newId)->roots.ToVector();
    WorldAccess::ActivateNew(world_, roots);
    // The record is looked up again because that code may have closed the scene. In that case
    // result.scene keeps its default value and the load still counts as successful.
    if (const SceneRecord* rec = world_.scene(newId)) result.scene = MakeScene(*rec);
    result.ok = true;
    // Calls go through a copy, so a listener can add or remove listeners without disturbing the
    // loop; one removed during the round is still called this time. An exception is logged and the
    // next listener gets its turn.
    auto listeners = loadedListeners_;
    for (auto& [id, fn] : listeners) {
        try {
            fn(result.scene, mode);
        } catch (const std::exception& e) {
            Log().error("sceneLoaded listener: {}", e.what());
        }
    }
    return result;
}

// Shared by unloading and by loads in Single mode. Callers hand over a Scene taken before the
// closing, with isLoaded already set to false.
void SceneSystem::NotifyUnloaded(const Scene& gone) {
    auto listeners = unloadedListeners_;  // a listener may add or remove listeners
    for (auto& [id, fn] : listeners) {
        try {
            fn(gone);
        } catch (const std::exception& e) {
            Log().error("sceneUnloaded listener: {}", e.what());
        }
    }
}

// Closes the first loaded scene with this name; others of the same name stay. Returns false, with
// a log entry, if none matches or the scene must stay.
bool SceneSystem::UnloadNow(std::string_view name) {
    for (const SceneRecord* s : world_.scenes())
        if (s->name == name) {
            // The last scene is refused, so unloading alone cannot leave the world without a
            // scene.
            if (world_.scenes().size() == 1) {
                Log().error("UnloadScene: '{}' is the only loaded scene and stays", name);
                return false;
            }
            // Taken before CloseScene, since the record behind `s` may not be used afterwards. For
            // the same reason the function returns from inside the loop instead of walking on.
            Scene gone = MakeScene(*s);
            world_.CloseScene(s->id);
            gone.isLoaded = false;
            NotifyUnloaded(gone);
            return true;
        }
    Log().error("UnloadScene: no loaded scene '{}'", name);
    return false;
}

// ---- templates ----------------------------------------------------------------------------------

GameObject* SceneSystem::GetTemplate(std::string_view name, std::vector<SceneError>* errors) {
    // A cached template is returned without building, and the caller's error list is left as it
    // was.
    if (GameObject* cached = FindHiddenTemplate(std::string(name))) return cached;
    WorldAccess::ConstructionScope scope(world_);
    SceneBuilder builder(*this, world_);
    GameObject* root = builder.HiddenTemplate(name);
    std::vector<SceneError> found = builder.errors();
    // Covers a null result for which the builder recorded no error, so the caller finds a reason
    // for every null.
    if (!root && found.empty())
        found.push_back({SceneErrorKind::MissingTemplate,
                         {},
                         {},
                         {},
                         "no template '" + std::string(name) + "' (looked for templates/" +
                             std::string(name) + ".json)"});
    // Errors go either to the caller's list, added after what it already holds, or to the log, not
    // to both.
    if (errors)
        errors->insert(errors->end(), found.begin(), found.end());
    else
        for (const SceneError& e : found) Log().error("{}", e.ToString());
    return root;
}

// Null means an unknown key or an entry whose get() yields null. GetTemplate treats both as a miss
// and builds the template again.
GameObject* SceneSystem::FindHiddenTemplate(const std::string& key) const {
    auto it = hiddenTemplates_.find(key);
    return it == hiddenTemplates_.end() ? nullptr : it->second.get();
}

void SceneSystem::SetHiddenTemplate(const std::string& key, GameObject* root) {
    // An entry already stored under this key is replaced.
    hiddenTemplates_[key] = root;
}

void SceneSystem::ForgetHiddenTemplate(const std::string& key) {
    hiddenTemplates_.erase(key);
}

// ---- queries ------------------------------------------------------------------------------------

Scene SceneSystem::MakeScene(const SceneRecord& rec) const {
    // The record's id becomes the handle by which SetActiveScene finds the scene again. isLoaded
    // shows the state at this moment, so the unloading code has to set it to false by hand.
    return Scene{rec.name, rec.buildIndex, rec.isLoaded, rec.id, rec.path};
}

Scene SceneSystem::activeScene() const {
    const SceneRecord* s = world_.scene(world_.activeSceneId());
    // Without a record for the active id the caller gets a default Scene, not an error.
    return s ? MakeScene(*s) : Scene{};
}

int SceneSystem::sceneCount() const {
    return static_cast<int>(world_.scenes().size());
}

Scene SceneSystem::sceneAt(int index) const {
    auto all = world_.scenes();
    // The index counts the open scenes and has nothing to do with the build list. With two scenes
    // open, 0 and 1 are valid; anything else is logged and gives a default Scene.
    if (index < 0 || index >= static_cast<int>(all.size())) {
        Log().error("GetSceneAt: index {} is out of range (0..{})", index, static_cast<int>(all.size()) - 1);
        return {};
    }
    return MakeScene(*all[static_cast<size_t>(index)]);
}

Scene SceneSystem::sceneByName(std::string_view name) const {
    // The first match wins when several open scenes share a name. A miss is not logged, so this
    // can be used to ask whether a scene is open.
    for (const SceneRecord* s : world_.scenes())
        if (s->name == name) return MakeScene(*s);
    return {};
}

Scene SceneSystem::sceneByBuildIndex(int buildIndex) const {
    // Scenes outside the build list carry -1, so without the lower bound a query for -1 would
    // return one of them.
    for (const SceneRecord* s : world_.scenes())
        if (s->buildIndex == buildIndex && buildIndex >= 0) return MakeScene(*s);
    return {};
}

bool SceneSystem::SetActiveScene(const Scene& scene) {
    const SceneRecord* s = world_.scene(scene.handle);
    // Only the handle decides; the name just fills the message. Handles of zero or below are
    // refused even if the world has a record for them.
    if (!s || scene.handle <= 0) {
        Log().error("SetActiveScene: '{}' is not loaded", scene.name);
        return false;
    }
    world_.SetActiveScene(scene.handle);
    return true;
}

int SceneSystem::AddSceneLoadedListener(LoadedListener fn) {
    // Loaded and unloaded listeners draw their ids from one counter, so an id belongs to one list
    // only: after 5 for a loaded listener, an unloaded one gets 6. Giving an id to the wrong
    // remove function removes nothing.
    loadedListeners_.emplace_back(nextListenerId_, std::move(fn));
    return nextListenerId_++;
}

void SceneSystem::RemoveSceneLoadedListener(int id) {
    std::erase_if(loadedListeners_, [id](const auto& p) { return p.first == id; });
}

int SceneSystem::AddSceneUnloadedListener(UnloadedListener fn) {
    unloadedListeners_.emplace_back(nextListenerId_, std::move(fn));
    return nextListenerId_++;
}

void SceneSystem::RemoveSceneUnloadedListener(int id) {
    std::erase_if(unloadedListeners_, [id](const auto& p) { return p.first == id; });
}

// ---- statics ------------------------------------------------------------------------------------

namespace {
// Finds the scene system for the static functions below. Each of them tests for null and then does
// nothing or returns an empty answer; `what` names the call in the log.
SceneSystem* Current(const char* what) {
    World* w = World::current();
    if (!w) {
        Log().error("SceneManager.{}: no current world", what);
        return nullptr;
    }
    return &w->GetSystem<SceneSystem>();
}
}  // namespace

// Only queues the load. The change happens in a later OnFrameStart, so GetActiveScene called right
// afterwards still returns the old scene.
void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (auto* s = Current("LoadScene")) s->RequestLoad(buildIndex, mode);
}
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    if (auto* s = Current("LoadScene")) s->RequestLoad(name, mode);
}
// Takes the same path as LoadScene, as both only queue; the caller gets nothing back to follow the
// progress with.
void SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    LoadScene(buildIndex, mode);
}
void SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    LoadScene(name, mode);
}
void SceneManager::UnloadSceneAsync(std::string_view name) {
    if (auto* s = Current("UnloadSceneAsync")) s->RequestUnload(name);
}
Scene SceneManager::GetActiveScene() {
    auto* s = Current("GetActiveScene");
    return s ? s->activeScene() : Scene{};
}
// Unlike the load functions this takes effect at once, so it fails for a scene whose load is still
// queued.
bool SceneManager::SetActiveScene(const Scene& scene) {
    auto* s = Current("SetActiveScene");
    return s && s->SetActiveScene(scene);
}
int SceneManager::sceneCount() {
    auto* s = Current("sceneCount");
    return s ? s->sceneCount() : 0;
}
int SceneManager::sceneCountInBuildSettings() {
    auto* s = Current("sceneCountInBuildSettings");
    // The first call may read the build list from disk.
    return s ? static_cast<int>(s->buildList().size()) : 0;
}
Scene SceneManager::GetSceneAt(int index) {
    auto* s = Current("GetSceneAt");
    return s ? s->sceneAt(index) : Scene{};
}
Scene SceneManager::GetSceneByName(std::string_view name) {
    auto* s = Current("GetSceneByName");
    return s ? s->sceneByName(name) : Scene{};
}
Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    auto* s = Current("GetSceneByBuildIndex");
    return s ? s->sceneByBuildIndex(buildIndex) : Scene{};
}
// The id holds for the SceneSystem of the world that is current now. Removal looks up the current
// world again, so it must happen while the same world is current. Without a world the listener is
// dropped and 0 returned.
int SceneManager::AddSceneLoadedListener(SceneSystem::LoadedListener fn) {
    auto* s = Current("sceneLoaded");
    return s ? s->AddSceneLoadedListener(std::move(fn)) : 0;
}
void SceneManager::RemoveSceneLoadedListener(int id) {
    if (auto* s = Current("sceneLoaded")) s->RemoveSceneLoadedListener(id);
}

}  // namespace engine

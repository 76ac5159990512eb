#pragma once
// Scene loading. Scenes are JSON files under <content>/scenes (docs/content-format.md). Requests
// made during a frame take effect at the start of the next one (frame phase 1), in request order.
// A load is validated and built completely before anything running is closed, so a scene that
// fails to load leaves the running scenes exactly as they were.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/scene/SceneError.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

/// A loaded scene as scripts see it; `handle` is the world's scene id (0 = no scene).
struct Scene {
    std::string name;
    int buildIndex = -1;
    bool isLoaded = false;
    int handle = 0;
    std::string path;

    bool IsValid() const { return handle != 0; }
    bool operator==(const Scene& o) const { return handle == o.handle; }
};

struct SceneLoadResult {
    bool ok = false;
    Scene scene;
    std::vector<SceneError> errors;
    /// Every error on its own line.
    std::string ErrorText() const;
};

class SceneSystem final : public WorldSystem {
public:
    explicit SceneSystem(World& world);
    ~SceneSystem() override;
    int priority() const override { return -1000; }
    void OnFrameStart(World& world) override;

    /// Defaults to CSIM_CONTENT_DIR; also sets the root of the world's asset database.
    void SetContentRoot(const std::filesystem::path& root);
    const std::filesystem::path& contentRoot() const { return contentRoot_; }

    // Requests, carried out at the start of the next frame.
    void RequestLoad(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    void RequestLoad(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    void RequestUnload(std::string_view name);
    size_t pendingRequests() const { return requests_.size(); }

    /// Loads at once; for tests, the automation driver and start-up. Do not call from a behaviour
    /// callback (a single load destroys the caller); use RequestLoad there.
    SceneLoadResult LoadNow(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    SceneLoadResult LoadNow(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads a scene document given as text; `virtualFileName` names it in errors and gives the scene name.
    SceneLoadResult LoadFromString(std::string_view json, std::string_view virtualFileName,
                                   LoadSceneMode mode = LoadSceneMode::Single);
    /// Closes the first loaded scene of that name; false (with a log line) when there is none.
    bool UnloadNow(std::string_view name);

    // Queries over the loaded scenes (the DontDestroyOnLoad and template holders excluded).
    Scene activeScene() const;
    int sceneCount() const;
    Scene sceneAt(int index) const;
    Scene sceneByName(std::string_view name) const;
    Scene sceneByBuildIndex(int buildIndex) const;
    bool SetActiveScene(const Scene& scene);

    /// Scene names by build index, from scenes/build-list.json.
    const std::vector<std::string>& buildList();
    /// -1 when the scene is not in the build list.
    int BuildIndexOf(std::string_view name);
    /// scenes/<name>.json, else the first <name>.json in a subfolder of scenes/.
    std::optional<std::filesystem::path> FindSceneFile(std::string_view name) const;

    /// The hidden, inactive copy of a template (built once per world), which Instantiate can copy.
    /// Null when the template is missing or has errors (appended to `errors`, or logged).
    GameObject* GetTemplate(std::string_view name, std::vector<SceneError>* errors = nullptr);

    using LoadedListener = std::function<void(const Scene&, LoadSceneMode)>;
    using UnloadedListener = std::function<void(const Scene&)>;
    /// Listeners run after the new scene's Awake/OnEnable; returns an id for removal.
    int AddSceneLoadedListener(LoadedListener fn);
    void RemoveSceneLoadedListener(int id);
    int AddSceneUnloadedListener(UnloadedListener fn);
    /// Runs when a requested load (LoadScene, not LoadNow) fails, after its errors are logged; the
    /// running scenes are as they were. `buildIndex` is -1 for a scene outside the build list.
    using LoadFailedListener =
        std::function<void(std::string_view scene, int buildIndex, const SceneLoadResult& result)>;
    void SetLoadFailedListener(LoadFailedListener fn) { loadFailed_ = std::move(fn); }
    void RemoveSceneUnloadedListener(int id);

    /// Shows a path under the content root as errors name it, e.g. "content/scenes/MainMenu.json".
    std::string DisplayPath(const std::filesystem::path& file) const;

    // Used by the scene builder: hidden template copies by key (scene-local templates are keyed
    // by their file too, so two scenes may each have their own "Button").
    GameObject* FindHiddenTemplate(const std::string& key) const;
    void SetHiddenTemplate(const std::string& key, GameObject* root);
    void ForgetHiddenTemplate(const std::string& key);

private:
    struct Request {
        enum Kind { LoadByName, LoadByIndex, Unload } kind;
        std::string name;
        int buildIndex = -1;
        LoadSceneMode mode = LoadSceneMode::Single;
    };
    SceneLoadResult LoadFile(const std::filesystem::path& file, std::string_view name, int buildIndex,
                             LoadSceneMode mode);
    SceneLoadResult LoadText(std::string_view text, const std::string& displayFile, std::string_view name,
                             int buildIndex, LoadSceneMode mode);
    Scene MakeScene(const SceneRecord& rec) const;
    void Process(const Request& r);
    void FailLoad(SceneLoadResult& result, std::string_view what);
    void NotifyUnloaded(const Scene& gone);

    World& world_;
    std::filesystem::path contentRoot_;
    std::vector<Request> requests_;
    std::optional<std::vector<std::string>> buildList_;
    std::map<std::string, Ref<GameObject>> hiddenTemplates_;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, LoadedListener>> loadedListeners_;
    std::vector<std::pair<int, UnloadedListener>> unloadedListeners_;
    LoadFailedListener loadFailed_;
};

/// Static facades on the current world's SceneSystem.
struct SceneManager {
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    static void UnloadSceneAsync(std::string_view name);
    static void UnloadSceneAsync(const Scene& scene) { UnloadSceneAsync(scene.name); }
    static Scene GetActiveScene();
    static bool SetActiveScene(const Scene& scene);
    static int sceneCount();
    static int sceneCountInBuildSettings();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    static int AddSceneLoadedListener(SceneSystem::LoadedListener fn);
    static void RemoveSceneLoadedListener(int id);
};

}  // namespace engine

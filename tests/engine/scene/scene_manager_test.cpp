// Scene requests and their timing, single and additive loads, unloading, the objects that survive
// loads, and the scene queries.
#include <gtest/gtest.h>

#include "SceneTestTypes.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"

namespace engine::scenetest {
namespace {

// Passes reads and writes on to an in-memory store and counts the checkpoint calls. The count is
// kept outside the object because the World takes ownership of the store, and the test still has
// to read the number.
class CountingPrefs final : public PrefsStore {
public:
    explicit CountingPrefs(int* checkpoints) : checkpoints_(checkpoints) {}
    std::optional<int32_t> getInt(std::string_view k) override { return mem_.getInt(k); }
    std::optional<std::string> getString(std::string_view k) override { return mem_.getString(k); }
    bool hasKey(std::string_view k) override { return mem_.hasKey(k); }
    void setInt(std::string_view k, int32_t v) override { mem_.setInt(k, v); }
    void setString(std::string_view k, std::string_view v) override { mem_.setString(k, v); }
    std::vector<std::pair<std::string, PrefValue>> all() override { return mem_.all(); }
    void checkpoint() override { ++*checkpoints_; }

private:
    MemoryPrefsStore mem_;
    // Not owned; the integer must outlive the store.
    int* checkpoints_;
};

WorldOptions Options(int* checkpoints) {
    WorldOptions o;
    o.prefs = std::make_unique<CountingPrefs>(checkpoints);
    return o;
}

// Runs scene changes through the static SceneManager calls or directly through the scene system.
// Calls on SceneManager such as LoadScene wait for a frame, while LoadNow and UnloadNow act at
// once and return their result.
class SceneFlow : public ::testing::Test {
protected:
    SceneFlow() : world(Options(&checkpoints)) {
        scenes().SetContentRoot(FixtureRoot());
        // A static reference outlives each test's World, so it is cleared before a keeper from an
        // earlier test can be taken for the current one.
        SceneKeeper::instance = nullptr;
    }
    SceneSystem& scenes() { return world.GetSystem<SceneSystem>(); }
    // Lists the open scenes by index. The scene that holds the surviving objects does not appear
    // in it.
    std::vector<std::string> SceneNames() {
        std::vector<std::string> out;
        for (int i = 0; i < SceneManager::sceneCount(); ++i) out.push_back(SceneManager::GetSceneAt(i).name);
        return out;
    }
    // Declared before world because the World's store is handed its address: it is initialised
    // first and destroyed last.
    int checkpoints = 0;
    World world;
};

// In the first Step, Update makes the request, and Alpha is still there when the frame ends. The
// second Step starts by carrying it out, so Beta is active and its objects are awake afterwards.
TEST_F(SceneFlow, RequestsTakeEffectAtTheStartOfTheNextFrameInOrder) {
    ASSERT_TRUE(scenes().LoadNow("Alpha").ok);
    GameObject* root = world.FindByPath("/Root");
    root->AddComponent<SceneRequester>()->next = "Beta";
    world.Step();  // Update asks for the load
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Alpha");
    EXPECT_NE(world.FindByPath("/Root"), nullptr);
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Beta");
    EXPECT_EQ(world.FindByPath("/Root"), nullptr);
    ASSERT_NE(world.FindByPath("/BetaRoot"), nullptr);  // found in a subfolder of scenes/
    EXPECT_TRUE(world.FindByPath("/BetaRoot")->GetComponent<SceneHolder>()->awoken());

    SceneManager::LoadScene("Alpha", LoadSceneMode::Additive);
    // The order of the three requests matters. Alpha is added first, so Beta is not the last scene
    // when its turn to unload comes; the last one cannot be unloaded.
    SceneManager::UnloadSceneAsync("Beta");
    SceneManager::LoadScene("KeepB", LoadSceneMode::Additive);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Beta"}));
    world.Step();
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Alpha", "KeepB"}));
}

// An additive load does not change the active scene; that takes SetActiveScene. New objects belong
// to whichever scene is active, which is why Made is created in Beta and disappears with it. Once
// Beta is gone, Alpha is active again.
TEST_F(SceneFlow, AdditiveLoadAddsAndUnloadCloses) {
    ASSERT_TRUE(scenes().LoadNow("Alpha").ok);
    const Scene alpha = SceneManager::GetActiveScene();
    ASSERT_TRUE(scenes().LoadNow("Beta", LoadSceneMode::Additive).ok);
    EXPECT_EQ(SceneManager::GetActiveScene(), alpha);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Alpha", "Beta"}));
    Ref<GameObject> beta = world.FindByPath("/BetaRoot");
    ASSERT_TRUE(beta);
    EXPECT_EQ(beta->sceneId(), SceneManager::GetSceneByName("Beta").handle);

    EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("Beta")));
    EXPECT_EQ(world.CreateGameObject("Made")->sceneId(), SceneManager::GetSceneByName("Beta").handle);

    SceneManager::UnloadSceneAsync("Beta");
    world.Step();
    EXPECT_FALSE(beta);
    EXPECT_EQ(world.Find("Made"), nullptr);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Alpha"}));
    EXPECT_EQ(SceneManager::GetActiveScene(), alpha);
    EXPECT_NE(world.FindByPath("/Root"), nullptr);
    EXPECT_FALSE(scenes().UnloadNow("Alpha"));  // the last scene stays
    EXPECT_FALSE(scenes().UnloadNow("Gone"));
}

// Both references are taken before the load, so each shows by itself whether its object survived.
// The kept object moves to a scene of its own but is still found under the same path.
TEST_F(SceneFlow, SingleLoadDestroysTheOldSceneButKeepsDontDestroyOnLoad) {
    ASSERT_TRUE(scenes().LoadNow("Alpha").ok);
    Ref<GameObject> old = world.FindByPath("/Root");
    Ref<GameObject> kept = world.FindByPath("/Other");
    DontDestroyOnLoad(kept.get());
    ASSERT_TRUE(scenes().LoadNow("Beta").ok);
    EXPECT_FALSE(old);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->sceneId(), World::kDontDestroyOnLoadScene);
    EXPECT_EQ(SceneNames(), (std::vector<std::string>{"Beta"}));
    EXPECT_EQ(world.FindByPath("/Other"), kept.get());
}

// The return to KeepA is the case that counts. Its file creates a keeper, while the one from the
// first visit is still alive, and the total must stay at one.
TEST_F(SceneFlow, KeepAliveHolderExistsOnceAfterReturningToAScene) {
    for (const char* name : {"KeepA", "KeepB", "KeepA"}) {
        SceneManager::LoadScene(name);
        world.RunFrames(2);
        EXPECT_EQ(SceneManager::GetActiveScene().name, name);
        EXPECT_EQ(world.FindObjectsOfType<SceneKeeper>(true).size(), 1u) << "after " << name;
    }
    ASSERT_TRUE(SceneKeeper::instance);
    EXPECT_EQ(SceneKeeper::instance->gameObject()->sceneId(), World::kDontDestroyOnLoadScene);
    EXPECT_NE(world.FindByPath("/Keeper/Inside"), nullptr);  // its children came along
    EXPECT_NE(world.FindByPath("/AOnly"), nullptr);
    EXPECT_EQ(world.FindByPath("/BOnly"), nullptr);
}

TEST_F(SceneFlow, BuildIndicesQueriesListenersAndCheckpoints) {
    std::vector<std::string> loaded;
    // The callback captures locals by reference, and the returned id is needed to remove it. The
    // names are stored with a plus sign for additive loads, so one list checks both order and
    // mode.
    int id = SceneManager::AddSceneLoadedListener([&](const Scene& s, LoadSceneMode m) {
        loaded.push_back(s.name + (m == LoadSceneMode::Additive ? "+" : ""));
        // Listeners run once the new objects are awake.
        EXPECT_NE(world.FindObjectOfType<SceneKeeper>(), nullptr);
    });
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    SceneManager::LoadScene(0);
    world.Step();
    Scene s = SceneManager::GetActiveScene();
    EXPECT_EQ(s.name, "KeepA");
    EXPECT_EQ(s.buildIndex, 0);
    EXPECT_TRUE(s.isLoaded);
    EXPECT_EQ(s.path, "fixtures/scenes/KeepA.json");
    EXPECT_EQ(SceneManager::GetSceneByBuildIndex(0), s);
    // Alpha is third in the build list and gets index 2. Beta is not in the list and gets -1, but
    // can still be loaded by name.
    EXPECT_EQ(scenes().LoadNow("Alpha", LoadSceneMode::Additive).scene.buildIndex, 2);
    EXPECT_EQ(scenes().LoadNow("Beta", LoadSceneMode::Additive).scene.buildIndex, -1);
    EXPECT_FALSE(SceneManager::GetSceneByName("Nope").IsValid());
    EXPECT_EQ(loaded, (std::vector<std::string>{"KeepA", "Alpha+", "Beta+"}));
    // One checkpoint for each of the three loads so far.
    EXPECT_EQ(checkpoints, 3);
    SceneManager::RemoveSceneLoadedListener(id);
    scenes().LoadNow("KeepB");
    EXPECT_EQ(loaded.size(), 3u);
}

}  // namespace
}  // namespace engine::scenetest

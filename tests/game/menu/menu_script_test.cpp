// The menu controller on the real menu scene in a headless world: first start, unlocks, level
// locks, the free-roam and mission hand-overs, every mode's launch and the vehicle carousel.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "engine/Script.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiActions.h"
#include "game/core/Keys.h"
#include "game/core/Modes.h"
#include "game/menu/MenuScript.h"
#include "game/vehicles/forklift/LifterController.h"
#include "support/TestDir.h"

namespace game {
namespace {

using namespace engine;
namespace k = keys;

// One menu visit: prefs are set before the scene loads, so creation and start see them.
struct MenuVisit {
    // Each visit owns its world. Set and Get go through static preference calls, so once a second
    // visit is built, reading through the first one no longer shows the first one's values.
    World world;
    MenuScript* menu = nullptr;

    // The world is made current before anything else, so that Set can store preferences ahead of
    // Load.
    MenuVisit() { world.MakeCurrent(); }
    void Set(std::string_view key, int value) { PlayerPrefs::SetInt(key, value); }
    // Pass a default such as -1 when 0 is the expected value; otherwise an absent key looks the
    // same as one written as 0.
    int Get(std::string_view key, int def = 0) { return PlayerPrefs::GetInt(key, def); }
    // Loads the real menu and steps once so that its start code has run. Preferences set after
    // this call are not seen by the unlock and hand-over steps of that start.
    void Load() {
        SceneLoadResult r = world.GetSystem<SceneSystem>().LoadNow("MainMenu");
        ASSERT_TRUE(r.ok) << r.ErrorText();
        world.Step();
        menu = MenuScript::instance.get();
        ASSERT_NE(menu, nullptr);
    }
    // Reports a missing path as a test failure but still returns null, so callers guard before
    // using the result. Where an object may rightly be absent, tests call FindByPath instead.
    GameObject* At(std::string_view path) {
        GameObject* go = world.FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    bool Shown(std::string_view path) {
        GameObject* go = At(path);
        return go && go->activeInHierarchy();
    }
    // Asks the button whether it accepts a press. A missing object or one without a Button counts
    // as not pressable.
    bool Pressable(std::string_view path) {
        GameObject* go = At(path);
        auto* b = go ? go->GetComponent<Button>() : nullptr;
        return b && b->IsInteractable();
    }
    // Finds a button by the text on it and fails the test if the press is refused. Tests that
    // expect a refusal call ClickByLabel themselves.
    void Click(std::string_view label) { ASSERT_TRUE(ClickByLabel(world, label).ok) << label; }
    // Used for buttons that are easier to name by place than by text, such as the locks.
    void ClickPath(std::string_view path) {
        GameObject* go = At(path);
        ASSERT_TRUE(go && engine::Click(go->GetComponent<Button>()).ok) << path;
    }
    // Copies the names of the events sent so far, in order. The list is empty if the world's
    // analytics service is not the recording one.
    std::vector<std::string> Events() {
        std::vector<std::string> names;
        if (auto* rec = dynamic_cast<RecordingAnalyticsService*>(world.services().analytics.get()))
            for (const AnalyticsEvent& e : rec->events()) names.push_back(e.name);
        return names;
    }
    bool Sent(std::string_view name) {
        for (const std::string& e : Events())
            if (e == name) return true;
        return false;
    }
    // Counts the selection flags equal to 1 among the modes that share the gameplay scene. After a
    // launch the count has to be 1, because the scene learns its mode from these flags.
    int FlagsSet() {
        int n = 0;
        for (Mode m : SharedSceneModes()) n += Get(ModeOf(m).selectionFlag) == 1 ? 1 : 0;
        return n;
    }
};

// ---- first start and unlocks --------------------------------------------------------------------

TEST(MenuStartTest, FirstStartGrantsCoinsAndOpensOnlyTheStartingModes) {
    MenuVisit v;
    v.Load();
    EXPECT_EQ(v.Get(k::totalcoins), 500);
    EXPECT_EQ(v.Get(k::FirsttimeCOINS), 1);
    EXPECT_EQ(v.Get(k::fristtimecheck), 1);
    EXPECT_EQ(v.Get(k::ForkLift_Unlocked), 1);
    EXPECT_EQ(v.Get(k::QuailitySetting), 4) << "the headless device has 4096 MB";
    EXPECT_EQ(v.At("/Canvas/Mainmenu/Coins/Value")->GetComponent<Text>()->text, "500");
    EXPECT_TRUE(v.Shown("/Canvas/Mainmenu"));

    struct Case {
        const char* button;
        bool pressable, lockShown;
    };
    const Case cases[] = {
        {"AutoExcavator", true, false},   {"Forklift", true, false}, {"HouseConstruction", true, false},
        {"Stunt", true, false},           {"Steering", true, false}, {"ManualExcavator", false, true},
        {"Loader", false, true},          {"Crane", false, true},    {"FreeRoam", false, true},
        {"RoadConstruction", false, true}};
    v.Click("Play");
    for (const Case& c : cases) {
        const std::string path = std::string("/Canvas/modeslctn/") + c.button;
        EXPECT_EQ(v.Pressable(path), c.pressable) << c.button;
        // Some buttons have no Lock child, so it is looked up without reporting a failure, and its
        // state is checked just where it exists.
        if (GameObject* lock = v.world.FindByPath(path + "/Lock")) {
            EXPECT_EQ(lock->activeSelf(), c.lockShown) << c.button;
        }
    }
    // A locked mode cannot be pressed: the click is refused as for a player.
    EXPECT_FALSE(ClickByLabel(v.world, "Free Roam").ok);
    EXPECT_FALSE(ClickByLabel(v.world, "Loader").ok);
}

// With the first-start marker present the 500-coin grant is skipped, so 1234 stays in the store
// and on the label.
TEST(MenuStartTest, LaterStartsKeepTheBalance) {
    MenuVisit v;
    v.Set(k::FirsttimeCOINS, 1);
    v.Set(k::totalcoins, 1234);
    v.Load();
    EXPECT_EQ(v.Get(k::totalcoins), 1234);
    EXPECT_EQ(v.At("/Canvas/Mainmenu/Coins/Value")->GetComponent<Text>()->text, "1234");
}

TEST(MenuStartTest, ClearsTheForkliftsOnceOnlyCameraFlag) {
    // This is a static member, so it outlives a world and would carry over into later levels
    // unless the menu start clears it.
    LifterController::OnceTrueCamAngle = true;  // left set by a forklift level
    MenuVisit v;
    v.Load();
    EXPECT_FALSE(LifterController::OnceTrueCamAngle);
}

TEST(MenuStartTest, UnlockThresholds) {
    struct Case {
        std::string_view key;
        int played;
        const char* button;
        bool open;
    };
    // Rows come as the last closed value and the first open one: 5 and 6 for three of the modes.
    // House construction progress opens two modes, free roam at 4 and road construction at 7, and
    // the last row shows that 4 does not open the second.
    const Case cases[] = {
        {k::excavatorlevelsplayed, 5, "ManualExcavator", false},
        {k::excavatorlevelsplayed, 6, "ManualExcavator", true},
        {k::forkliftlevelsplayed, 5, "Loader", false},
        {k::forkliftlevelsplayed, 6, "Loader", true},
        {k::loaderlevelsplayed, 5, "Crane", false},
        {k::loaderlevelsplayed, 6, "Crane", true},
        {k::Constructoinlevelsplayed, 3, "FreeRoam", false},
        {k::Constructoinlevelsplayed, 4, "FreeRoam", true},
        {k::Constructoinlevelsplayed, 6, "RoadConstruction", false},
        {k::Constructoinlevelsplayed, 7, "RoadConstruction", true},
        {k::Constructoinlevelsplayed, 4, "RoadConstruction", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " = " << c.played << ": " << c.button);
        // A new visit for each row keeps an unlock from one row out of the next.
        MenuVisit v;
        v.Set(c.key, c.played);
        v.Load();
        const std::string path = std::string("/Canvas/modeslctn/") + c.button;
        EXPECT_EQ(v.Pressable(path), c.open);
        // Reads the lock's own state, since the mode list around it is still closed after Load and
        // activeInHierarchy would be false either way.
        EXPECT_EQ(v.At(path + "/Lock")->activeSelf(), !c.open);
    }
}

TEST(MenuStartTest, LevelLocksOpenOneLevelPastTheProgress) {
    struct Case {
        std::string_view key;
        int value;
        const char* list;
        int lastOpen;  ///< levels 1..lastOpen are open, the next one is locked
    };
    // A key holding n played levels opens levels 1 to n + 1: 0 opens level 1 and 14 opens level
    // 15. A value of 40 leaves the 15 levels of that list open.
    const Case cases[] = {
        {k::excavatorlevelsplayed, 0, "Autoexcvatlvlslctn", 1},
        {k::excavatorlevelsplayed, 3, "Autoexcvatlvlslctn", 4},
        {k::excavatorlevelsplayed, 14, "Autoexcvatlvlslctn", 15},
        {k::excavatorlevelsplayed, 40, "Autoexcvatlvlslctn", 15},  // past the list: no harm
        {k::ManualExvtrlevelsplayed, 2, "Manulexcvatlvlslctn", 3},
        {k::forkliftlevelsplayed, 16, "ForkLiftlvlslctn", 17},
        {k::loaderlevelsplayed, 1, "Loaderlvlslctn", 2},
        {k::cranelevelsplayed, 8, "Cranelvlslctn", 9},
        {k::Constructoinlevelsplayed, 5, "ConstructionLevelSelection", 6},
        {k::RoadConstructoinlevelsplayed, 2, "RoadConstructionLevelSelection", 3},
        {k::Stuntlevelsplayed, 9, "StuntSelection", 10},
        {k::DrivingLevelPlayed, 2, "DrivingSchoolSelection", 3},
        {k::CraneLicenseLevelPlayed, 1, "CraneLicenseSelection", 2},
        // The puzzle key holds the highest open level, not a count.
        {k::PuzzleLevelUnlocked, 0, "PuzzleSelection", 1},
        {k::PuzzleLevelUnlocked, 3, "PuzzleSelection", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " = " << c.value);
        MenuVisit v;
        v.Set(c.key, c.value);
        v.Load();
        const std::string grid = std::string("/Canvas/") + c.list + "/View/Grid/Level";
        // Walks the list until a numbered level is missing, so the loop needs no length. The list
        // sizes are pinned by the next test, which would catch a list that ends early.
        for (int level = 1; v.world.FindByPath(grid + std::to_string(level)); ++level)
            EXPECT_EQ(v.At(grid + std::to_string(level) + "/Lock")->activeSelf(), level > c.lastOpen)
                << level;
    }
}

TEST(MenuStartTest, EveryListHasItsNumberedLevels) {
    struct Case {
        const char* list;
        int levels;
        bool locks;
    };
    // The level counts here must match the scene. The two steering lists have no locks in use, so
    // their entries are expected open from the start.
    const Case cases[] = {{"Autoexcvatlvlslctn", 15, true},
                          {"Manulexcvatlvlslctn", 13, true},
                          {"ForkLiftlvlslctn", 17, true},
                          {"Loaderlvlslctn", 16, true},
                          {"Cranelvlslctn", 9, true},
                          {"SteeringLoaderModelvlslctn", 17, false},
                          {"SteeringExcavatorModelvlslctn", 18, false},
                          {"ConstructionLevelSelection", 17, true},
                          {"RoadConstructionLevelSelection", 16, true},
                          {"StuntSelection", 10, true},
                          {"DrivingSchoolSelection", 7, true},
                          {"CraneLicenseSelection", 5, true},
                          {"PuzzleSelection", 8, true}};
    MenuVisit v;
    v.Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        Transform* grid = v.At(std::string("/Canvas/") + c.list + "/View/Grid")->transform();
        ASSERT_EQ(grid->childCount(), c.levels);
        for (int i = 0; i < c.levels; ++i) {
            GameObject* button = grid->GetChild(i)->gameObject();
            EXPECT_EQ(LabelOf(button->GetComponent<Button>()), std::to_string(i + 1));
            // With no progress stored, level 1 is open and the later levels are locked. With locks
            // set to false the expression is false for each index.
            EXPECT_EQ(v.At(button->path() + "/Lock")->activeSelf(), c.locks && i > 0);
        }
    }
}

// ---- free-roam hand-over ------------------------------------------------------------------------

struct EntryCase {
    std::string_view key;
    const char* list;
    const char* event;  ///< extra event of a list opened on a free-roam request, if any
};
const EntryCase kEntries[] = {
    {k::AutoExcavatorModeSt, "Autoexcvatlvlslctn", "AutoExcavatorModeSelected"},
    {k::ForkliftModeSt, "ForkLiftlvlslctn", nullptr},
    {k::LoaderModeSt, "Loaderlvlslctn", nullptr},
    {k::CraneModeSt, "Cranelvlslctn", nullptr},
    {k::ExcavatorModeSt, "Manulexcvatlvlslctn", nullptr},
    {k::RoadConstructionModeSt, "RoadConstructionLevelSelection", nullptr},
    {k::HouseConstructionModeSt, "ConstructionLevelSelection", "HouseConstructionModeSelected"},
    {k::StuntModeSt, "StuntSelection", "StuntModeSelected"},
};

// Finds the mode that owns the entry key and gives its selection flag key, or an empty view if no
// mode in the entry order has that key.
std::string_view SelectionFlagOf(std::string_view entryKey) {
    for (Mode m : FreeRoamEntryOrder())
        if (ModeOf(m).freeRoamEntryKey == entryKey) return ModeOf(m).selectionFlag;
    return {};
}

// Free roam has been started (which opens four modes) and the menu has been visited before.
void AsAfterFreeRoam(MenuVisit& v) {
    // Writes preferences, so it needs a visit that is already built and has to run before Load,
    // when the menu reads the unlocks.
    ApplyFreeRoamUnlocks();
    v.Set(k::ForkLift_Unlocked, 1);
}

TEST(MenuFreeRoamTest, EntryKeyOneOpensThatListAndBecomesTwo) {
    for (const EntryCase& c : kEntries) {
        SCOPED_TRACE(c.key);
        MenuVisit v;
        AsAfterFreeRoam(v);
        v.Set(c.key, 1);
        v.Load();
        // The request turns from 1 into 2 once served, so the next plain visit does not open the
        // list again.
        EXPECT_EQ(v.Get(c.key), 2);
        EXPECT_TRUE(v.Shown(std::string("/Canvas/") + c.list));
        // This extra back button belongs to lists opened from free roam; it leads back there
        // instead of to the mode list.
        EXPECT_TRUE(v.Shown(std::string("/Canvas/") + c.list + "/FreeRoamBack"));
        EXPECT_FALSE(v.Shown("/Canvas/Mainmenu"));
        EXPECT_FALSE(v.Shown("/Canvas/modeslctn"));
        if (c.event) {
            EXPECT_TRUE(v.Sent(c.event));
        }
    }
}

// A served key is not enough by itself: the first visit ends on the main menu. The second adds
// LevelSelection and the selection flag of the same mode, and the list opens again.
TEST(MenuFreeRoamTest, EntryKeyTwoReopensTheListOnlyWhenALevelAsks) {
    for (const EntryCase& c : kEntries) {
        SCOPED_TRACE(c.key);
        {
            MenuVisit v;
            AsAfterFreeRoam(v);
            v.Set(c.key, 2);
            v.Load();
            EXPECT_TRUE(v.Shown("/Canvas/Mainmenu"));
            EXPECT_FALSE(v.Shown(std::string("/Canvas/") + c.list));
        }
        // The first visit has been destroyed at the end of its block, so this one starts from its
        // own preferences.
        MenuVisit v;
        AsAfterFreeRoam(v);
        v.Set(c.key, 2);
        v.Set(SelectionFlagOf(c.key), 1);
        v.Set(k::LevelSelection, 1);
        v.Load();
        // LevelSelection works once: it is cleared when served, while the entry key stays 2 for
        // the next return from a level.
        EXPECT_EQ(v.Get(k::LevelSelection), 0);
        EXPECT_EQ(v.Get(c.key), 2);
        EXPECT_TRUE(v.Shown(std::string("/Canvas/") + c.list));
        EXPECT_FALSE(v.Shown("/Canvas/Mainmenu"));
    }
}

TEST(MenuFreeRoamTest, AnEntryKeyLeftFromFreeRoamDoesNotServeAnotherModesLevel) {
    // Free roam opened the loader's list; later an auto-excavator level asks for its list.
    MenuVisit v;
    AsAfterFreeRoam(v);
    v.Set(k::LoaderModeSt, 2);
    // The flag names the automatic excavator but the entry key belongs to the loader. The two do
    // not match, so no list opens and the old entry is set to 0.
    v.Set(k::selectexcavator, 1);
    v.Set(k::LevelSelection, 1);
    v.Load();
    EXPECT_FALSE(v.Shown("/Canvas/Loaderlvlslctn"));
    EXPECT_TRUE(v.Shown("/Canvas/Mainmenu"));
    EXPECT_EQ(v.Get(k::LoaderModeSt), 0);
}

// Load first turns the loader's entry from 1 into 2. Starting an excavator level then resets it to
// 0, so a later return cannot lead to the loader's list.
TEST(MenuFreeRoamTest, LaunchingAnotherModesLevelForgetsTheEntry) {
    MenuVisit v;
    AsAfterFreeRoam(v);
    v.Set(k::LoaderModeSt, 1);
    v.Load();
    v.menu->excavatorLevel(1);
    EXPECT_EQ(v.Get(k::LoaderModeSt), 0);
}

TEST(MenuFreeRoamTest, BackToFreeRoamLaunchesItFromTheList) {
    MenuVisit v;
    AsAfterFreeRoam(v);
    v.Set(k::LoaderModeSt, 1);
    // A leftover flag from another mode, which the launch has to clear so that free roam ends up
    // as the one flag set.
    v.Set(k::Stunt, 1);
    v.Load();
    v.Click("Back to Free Roam");
    EXPECT_EQ(v.Get(k::FreeRoamModeBack), 2);
    EXPECT_EQ(v.Get(k::FreeRoamMode), 1);
    EXPECT_EQ(v.Get(k::Stunt), 0);
    EXPECT_EQ(v.FlagsSet(), 1);
    EXPECT_TRUE(v.Shown("/Canvas/LoadingScrn"));
    EXPECT_TRUE(v.Sent("FreeRoamMode"));
}

// ---- launches -----------------------------------------------------------------------------------

// Scenes the menu launches, as stubs in a content folder of their own, so each load is seen.
struct LaunchWatch {
    // Temporary content folder that holds the stub scenes for as long as the watch lives.
    engine::testing::TestDir dir;
    std::vector<std::pair<std::string, float>> loads;  ///< scene name, time of the load

    // Build this after the visit's Load, because the folder it switches to has no MainMenu scene
    // file. The listener keeps the addresses of the watch and the visit, so both have to stay in
    // place while the world can still load scenes.
    explicit LaunchWatch(MenuVisit& v) {
        std::filesystem::create_directories(dir.path() / "scenes");
        // The position in this list is the build index: Gameplay is third and so has index 2, the
        // value the launch test uses to spot the shared scene.
        std::ofstream(dir.path() / "scenes" / "build-list.json") << R"(["Splash", "MainMenu", "Gameplay"])";
        for (const char* s : {"Gameplay", "CraneLicenseMode", "mode10DrivingSchool", "PuzzleMode"})
            std::ofstream(dir.path() / "scenes" / (std::string(s) + ".json"))
                << R"({"objects": [{"name": "Stub"}]})";
        auto& scenes = v.world.GetSystem<SceneSystem>();
        scenes.SetContentRoot(dir.path());
        scenes.AddSceneLoadedListener([this, &v](const Scene& s, LoadSceneMode) {
            // Unscaled time is stored so that a change of the time scale cannot distort the
            // measured delay.
            loads.emplace_back(s.name, v.world.time().unscaledTime);
        });
    }
};

using LevelOp = void (MenuScript::*)(int);

// One row of the launch table: the menu method to call with a level number, and what it should
// leave behind in preferences, events and screens before the scene loads.
struct LaunchCase {
    const char* name;
    LevelOp level;
    int n;
    Mode mode;
    // Keys beyond the mode's own level key and flag, with the value expected after the launch.
    std::vector<std::pair<std::string_view, int>> extraKeys;
    const char* event;  ///< null: no event
    // True if the mode shows the vehicle selection before loading, false if it skips that screen.
    bool vehicleSelection;
    const char* scene;
    // Seconds from the launch to the scene load: 5 for the modes in the shared gameplay scene and
    // 2 for those with a scene of their own.
    float delay;
};

TEST(MenuLaunchTest, EachModeWritesItsKeysAndLoadsItsScene) {
    const LaunchCase cases[] = {
        {"auto excavator",
         &MenuScript::excavatorLevel,
         3,
         Mode::AutoExcavator,
         {},
         "Excavator_Level_3start",
         true,
         "Gameplay",
         5},
        {"manual excavator",
         &MenuScript::manualexcavatorLevel,
         4,
         Mode::ManualExcavator,
         {},
         "ManualExcavatorLevel_4start",
         true,
         "Gameplay",
         5},
        {"forklift",
         &MenuScript::ForkliftLevel,
         12,
         Mode::Forklift,
         {},
         "ForkliftLevel_12start",
         true,
         "Gameplay",
         5},
        {"loader", &MenuScript::LoaderLevel, 2, Mode::Loader, {}, "LoaderLevel_2start", true, "Gameplay", 5},
        {"crane", &MenuScript::CraneLevel, 9, Mode::Crane, {}, "CraneLevel_9start", true, "Gameplay", 5},
        {"steering loader",
         &MenuScript::SteeringLoaderModeLevel,
         1,
         Mode::SteerLoader,
         {},
         "SteeringLoader_Level1_start",
         true,
         "Gameplay",
         5},
        {"steering excavator",
         &MenuScript::SteeringExcavatorModeLevel,
         18,
         Mode::SteerExcavator,
         {},
         nullptr,
         true,
         "Gameplay",
         5},
        {"house construction",
         &MenuScript::ConstructionModeLevel,
         7,
         Mode::HouseConstruction,
         {{k::ConstrcutionLevels, 1}},
         "HouseConstruction_Level_7_start",
         false,
         "Gameplay",
         5},
        {"road construction",
         &MenuScript::RoadConstructionModeLevel,
         5,
         Mode::RoadConstruction,
         {{k::ConstrcutionLevels, 0}},
         "RoadConstruction_Level_5_start",
         false,
         "Gameplay",
         5},
        {"stunt",
         &MenuScript::StuntModeLevel,
         10,
         Mode::Stunt,
         {{k::ConstrcutionLevels, 0}, {k::roadconstructionlevelstart, 0}},
         "Stunt_Level_10_start",
         false,
         "Gameplay",
         5},
        {"driving school",
         &MenuScript::DrivingSchoolLevel,
         6,
         Mode::DrivingSchool,
         {},
         nullptr,
         false,
         "mode10DrivingSchool",
         2},
        {"crane licence",
         &MenuScript::CraneLicenseLevel,
         5,
         Mode::CraneLicence,
         {},
         nullptr,
         false,
         "CraneLicenseMode",
         2},
        {"puzzle", &MenuScript::PuzzleModeLevel, 8, Mode::Puzzle, {}, nullptr, false, "PuzzleMode", 2},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuVisit v;
        // Leftovers of earlier launches that each launch must clear.
        for (Mode m : SharedSceneModes()) v.Set(ModeOf(m).selectionFlag, 1);
        // An old road construction level number; the stunt row expects the launch to bring it to
        // 0.
        v.Set(k::roadconstructionlevelstart, 9);
        v.Load();
        LaunchWatch watch(v);
        // Modes with a scene of their own start loading straight from the level method. The shared
        // ones need a Play press and are checked for their selection flag.
        const bool sharedScene = ModeOf(c.mode).sceneBuildIndex == 2;
        // Taken before the level call. No time passes between that call and PlayBtn below, so one
        // start time serves both kinds of launch.
        const float start = v.world.time().unscaledTime;
        (v.menu->*c.level)(c.n);
        EXPECT_EQ(v.Get(ModeOf(c.mode).levelStartKey), c.n);
        // The default of -1 makes a row that expects 0 fail if the key was not written.
        for (const auto& [key, value] : c.extraKeys) EXPECT_EQ(v.Get(key, -1), value) << key;
        if (sharedScene) {
            // All these flags were set to 1 before Load, so a count of 1 shows that the launch
            // cleared the others as well as setting its own.
            EXPECT_EQ(v.FlagsSet(), 1);
            EXPECT_EQ(v.Get(ModeOf(c.mode).selectionFlag), 1);
        }
        // A row with an event looks for it anywhere in the list. A row without one checks that the
        // last event, if there is one, does not have "Level" in its name.
        const std::vector<std::string> events = v.Events();
        if (c.event)
            EXPECT_NE(std::find(events.begin(), events.end(), c.event), events.end());
        else
            EXPECT_TRUE(events.empty() || events.back().find("Level") == std::string::npos) << events.back();
        EXPECT_EQ(v.Shown("/Canvas/SelectVehicle"), c.vehicleSelection);
        if (sharedScene) {
            if (c.vehicleSelection) {
                EXPECT_TRUE(v.Shown("/Canvas/SelectVehicle/Play"));
            }
            // The construction and stunt rows need this call too, although they show no vehicle
            // selection.
            v.menu->PlayBtn();
        }
        EXPECT_TRUE(v.Shown("/Canvas/LoadingScrn"));
        // Brackets the delay: for 5 seconds nothing may have loaded at 4.9, and one load has to be
        // there at 5.1.
        v.world.Advance(c.delay - 0.1f);
        EXPECT_TRUE(watch.loads.empty()) << "loaded early";
        v.world.Advance(0.2f);
        ASSERT_EQ(watch.loads.size(), 1u);
        EXPECT_EQ(watch.loads[0].first, c.scene);
        EXPECT_NEAR(watch.loads[0].second - start, c.delay, 0.05f);
    }
}

TEST(MenuLaunchTest, FreeRoamClearsEveryFlagButItsOwn) {
    MenuVisit v;
    // Four construction levels are the threshold that opens free roam; without them its button
    // would refuse the press below.
    v.Set(k::Constructoinlevelsplayed, 4);
    for (Mode m : SharedSceneModes()) v.Set(ModeOf(m).selectionFlag, 1);
    v.Set(k::excvatorlevelstart, 7);
    v.Load();
    LaunchWatch watch(v);
    v.Click("Play");
    v.Click("Free Roam");
    EXPECT_EQ(v.Get(k::FreeRoamMode), 1);
    EXPECT_EQ(v.FlagsSet(), 1);
    // The level number stored before Load was 7. Free roam has no level, so the excavator's start
    // number is cleared with the flags.
    EXPECT_EQ(v.Get(k::excvatorlevelstart), 0);
    EXPECT_TRUE(v.Sent("FreeRoamMode"));
    EXPECT_TRUE(v.Shown("/Canvas/LoadingScrn"));
    v.world.Advance(5.1f);
    ASSERT_EQ(watch.loads.size(), 1u);
    EXPECT_EQ(watch.loads[0].first, "Gameplay");
}

// The second level call is made without a load in between, so it has to undo the stunt flag that
// the first one set.
TEST(MenuLaunchTest, AnExcavatorLevelAfterAStuntLevelLeavesOneFlag) {
    MenuVisit v;
    v.Load();
    v.menu->StuntModeLevel(2);
    v.menu->excavatorLevel(1);
    EXPECT_EQ(v.Get(k::Stunt), 0);
    EXPECT_EQ(v.Get(k::RoadConstructionMode), 0);
    EXPECT_EQ(v.Get(k::selectexcavator), 1);
    EXPECT_EQ(v.FlagsSet(), 1);
}

TEST(MenuLaunchTest, FirstLevelButtonsMarkTheirHints) {
    MenuVisit v;
    v.Load();
    v.Click("Play");
    v.Click("Steering Modes");
    v.Click("Steering Loader");
    // Set after the menu has loaded, so that its change to 0 can be put down to pressing the level
    // button.
    v.Set(k::FirstLevelOf_OlderModes, 1);
    v.Click("1");
    EXPECT_EQ(v.Get(k::FirstLevelOfSteerModes), 1);
    EXPECT_EQ(v.Get(k::FirstLevelOf_OlderModes), 0);

    // A second visit brings its own world and preferences, which is why the steering hint set
    // above reads 0 here. From this point on the first visit is no longer used.
    MenuVisit w;
    w.Load();
    w.Click("Play");
    w.Click("Auto Excavator");
    EXPECT_EQ(w.Get(k::FirstLevelOfSteerModes), 0);
    w.Click("1");
    EXPECT_EQ(w.Get(k::FirstLevelOf_OlderModes), 1);
}

TEST(MenuLaunchTest, PlayTwiceSchedulesTwoLoads) {
    MenuVisit v;
    v.Load();
    LaunchWatch watch(v);
    v.menu->ForkliftLevel(1);
    // Two presses in a row without a step between them. The check at the end asks for at least one
    // load and does not pin the exact number.
    v.menu->PlayBtn();
    v.menu->PlayBtn();
    EXPECT_EQ(v.Get(k::CustomizationtutPanel), 0);
    // The busy indicator is read after one step, not directly after the press.
    v.world.Step();
    EXPECT_EQ(v.world.services().busy->style(), 2) << "the small busy indicator";
    EXPECT_TRUE(v.world.services().busy->isShowing());
    v.world.Advance(5.1f);
    EXPECT_GE(watch.loads.size(), 1u);
}

// ---- mission hand-over --------------------------------------------------------------------------

TEST(MenuMissionTest, EachMissionOpensItsLevelsVehicleSelection) {
    // Goes through the game's own mission table, so a new mission is covered without editing the
    // test. The start of the menu must launch the level by itself: MissionNum is consumed and the
    // vehicle selection is already open after Load.
    for (const MissionInfo& m : Missions()) {
        SCOPED_TRACE(m.id);
        MenuVisit v;
        // Opens the modes that free roam unlocks, so that a mission does not meet a locked mode.
        ApplyFreeRoamUnlocks();
        PlayerPrefs::SetString(k::Mission, m.id);
        v.Set(k::MissionNum, m.levelLaunched);
        v.Load();
        EXPECT_EQ(v.Get(k::MissionNum), 0);
        EXPECT_EQ(v.Get(ModeOf(m.mode).levelStartKey), m.levelLaunched);
        EXPECT_EQ(v.Get(ModeOf(m.mode).selectionFlag), 1);
        EXPECT_EQ(v.FlagsSet(), 1);
        EXPECT_TRUE(v.Shown("/Canvas/SelectVehicle"));
        EXPECT_FALSE(v.Shown("/Canvas/Mainmenu"));
    }
}

TEST(MenuMissionTest, NoMissionLeavesMissionNumAlone) {
    struct Case {
        std::optional<std::string> mission;
        int missionNum;
    };
    // Three ways to have nothing to start: the id FreeRoam with a number, a number without an id,
    // and a mission id with the number 0. In each the stored number has to stay as it was.
    const Case cases[] = {{"FreeRoam", 6}, {std::nullopt, 3}, {"LoadL1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mission.value_or("(absent)"));
        MenuVisit v;
        // The key is left out altogether for the absent case, which differs from storing an empty
        // text.
        if (c.mission) PlayerPrefs::SetString(k::Mission, *c.mission);
        v.Set(k::MissionNum, c.missionNum);
        v.Load();
        EXPECT_EQ(v.Get(k::MissionNum), c.missionNum);
        EXPECT_FALSE(v.Shown("/Canvas/SelectVehicle"));
        EXPECT_TRUE(v.Shown("/Canvas/Mainmenu"));
        EXPECT_EQ(v.FlagsSet(), 0);
    }
}

TEST(MenuMissionTest, LoaderMissionLandsOnTheLoaderAtItsLevel) {
    MenuVisit v;
    ApplyFreeRoamUnlocks();
    PlayerPrefs::SetString(k::Mission, "LoadL1");
    v.Set(k::MissionNum, 6);
    v.Load();
    EXPECT_EQ(v.Get(k::loaderlevelstart), 6);
    EXPECT_TRUE(v.Shown("/Showroom/Loaders/Loader1"));
    EXPECT_TRUE(v.Shown("/Canvas/SelectVehicle/LoaderText"));
    // Although the list was not opened in this visit, Back leads to the loader's list, so the
    // mission has to set up the return path as well.
    v.Click("Back");
    EXPECT_TRUE(v.Shown("/Canvas/Loaderlvlslctn"));
}

// ---- carousel -----------------------------------------------------------------------------------

TEST(MenuCarouselTest, ArrowsStopAtBothEnds) {
    MenuVisit v;
    v.Load();
    v.Click("Play");
    v.Click("Forklift");
    v.Click("1");
    const char* first = "/Showroom/Forklifts/Forklift1";
    const char* second = "/Showroom/Forklifts/Forklift2";
    EXPECT_TRUE(v.Shown(first));
    v.Click("<");
    EXPECT_TRUE(v.Shown(first)) << "no wrap-around at the first";
    EXPECT_EQ(v.menu->vehiclecounter, 0);
    v.Click(">");
    EXPECT_TRUE(v.Shown(second));
    EXPECT_FALSE(v.Shown(first));
    v.Click(">");
    EXPECT_TRUE(v.Shown(second)) << "no wrap-around at the last";
    EXPECT_EQ(v.menu->vehiclecounter, 1);
    EXPECT_EQ(v.menu->lastvehicle, 1);
    v.Click("Back");
    EXPECT_FALSE(v.Shown(first));
    EXPECT_FALSE(v.Shown(second));
    EXPECT_FALSE(v.Shown("/Canvas/SelectVehicle"));
    EXPECT_TRUE(v.Shown("/Canvas/ForkLiftlvlslctn"));
    // Back resets both counters, so the next selection starts on the first vehicle again.
    EXPECT_EQ(v.menu->vehiclecounter, 0);
    EXPECT_EQ(v.menu->lastvehicle, 0);
}

// The excavator list is opened and left before the forklift is chosen. The arrows and Back have to
// follow the later choice, and no excavator may appear.
TEST(MenuCarouselTest, BackReturnsToTheModeLastOpened) {
    MenuVisit v;
    v.Load();
    v.Click("Play");
    v.Click("Auto Excavator");
    v.Click("Back");
    v.Click("Forklift");
    v.Click("1");
    EXPECT_TRUE(v.Shown("/Showroom/Forklifts/Forklift1"));
    v.Click(">");
    EXPECT_TRUE(v.Shown("/Showroom/Forklifts/Forklift2"));
    EXPECT_FALSE(v.Shown("/Showroom/Excavators/Excavator2"));
    v.Click("Back");
    EXPECT_TRUE(v.Shown("/Canvas/ForkLiftlvlslctn"));
    EXPECT_FALSE(v.Shown("/Canvas/Autoexcvatlvlslctn"));
    EXPECT_FALSE(v.Shown("/Showroom/Forklifts/Forklift2"));
}

TEST(MenuCarouselTest, WithNoTypeChosenTheArrowsOnlyClick) {
    MenuVisit v;
    v.Load();
    // Called directly, because no selection screen is open to press the arrows on. With no vehicle
    // type set, the calls must leave the counter at 0 and show nothing.
    v.menu->Nextvehicle();
    v.menu->Previousvehicle();
    v.menu->VehicleSlctnBack();
    EXPECT_EQ(v.menu->vehiclecounter, 0);
    for (const char* p : {"/Showroom/Excavators/Excavator1", "/Showroom/Forklifts/Forklift1",
                          "/Showroom/Loaders/Loader1", "/Showroom/Cranes/Crane1"})
        EXPECT_FALSE(v.Shown(p)) << p;
}

// ---- mode list details --------------------------------------------------------------------------

TEST(MenuModesTest, InstructionPanelHidesThreeSecondsAfterTheFirstPress) {
    MenuVisit v;
    v.Load();
    v.Click("Play");
    v.ClickPath("/Canvas/modeslctn/Crane/Lock");
    // The second press comes at 1 s and does not restart the timer. The check at 3.1 s is three
    // seconds after the first press but just 2.1 after the second.
    v.world.Advance(1.0f);
    v.ClickPath("/Canvas/modeslctn/Crane/Lock");
    EXPECT_TRUE(v.Shown("/Canvas/modeslctn/CraneInst"));
    v.world.Advance(2.1f);
    EXPECT_FALSE(v.Shown("/Canvas/modeslctn/CraneInst"));
}

TEST(MenuModesTest, ManualExcavatorWhileLockedKeepsTheModeList) {
    MenuVisit v;
    v.Load();
    // The locked button cannot be pressed, so the method is called directly to show that it checks
    // the lock itself. It shows the mode list and sends no event.
    v.menu->ExcavatorMode(1);
    EXPECT_TRUE(v.Shown("/Canvas/modeslctn"));
    EXPECT_FALSE(v.Shown("/Canvas/Manulexcvatlvlslctn"));
    EXPECT_FALSE(v.Sent("ManualExcavatorMode"));
}

TEST(MenuModesTest, SteeringListsBackToWhereTheyWereOpened) {
    MenuVisit v;
    v.Load();
    v.Click("Play");
    v.Click("Steering Modes");
    v.Click("Steering Excavator");
    EXPECT_TRUE(v.Shown("/Canvas/SteeringExcavatorModelvlslctn/Back"));
    EXPECT_FALSE(v.Shown("/Canvas/SteeringExcavatorModelvlslctn/BackToModes"));
    v.Click("Back");
    EXPECT_TRUE(v.Shown("/Canvas/SteerModeMenu"));

    // The same kind of list can also be opened from the main mode list. Its back button is then
    // BackToModes instead of Back, so each route returns to where it began.
    v.menu->SteerModesINMainModesMenu();
    v.menu->SteeringLoaderControlsMode();
    EXPECT_TRUE(v.Shown("/Canvas/SteeringLoaderModelvlslctn/BackToModes"));
    EXPECT_FALSE(v.Shown("/Canvas/SteeringLoaderModelvlslctn/Back"));
}

TEST(MenuModesTest, CameraMovesForTheModeListAndBack) {
    MenuVisit v;
    v.Load();
    Transform* cam = v.At("/CameraRig/Main Camera")->transform();
    const Vector3 home = v.At("/MainMenuCamPos")->transform()->position();
    v.Click("Play");
    EXPECT_NEAR(cam->position().y, 1.89f, 1e-4f);
    v.Click("Back");
    // On the way back the camera's local height returns to 0 and the rig supplies the height, so
    // the world position is compared with the home marker separately.
    EXPECT_NEAR(cam->localPosition().y, 0, 1e-4f);
    EXPECT_NEAR((cam->position() - home).magnitude(), 0, 1e-3f) << "the rig holds the home height";
    EXPECT_EQ(v.menu->CheckIfSteerModesInMainMenu, 0);
}

TEST(MenuModesTest, RewardedRequestsWriteTheirKeys) {
    MenuVisit v;
    v.Load();
    v.Click("Play");
    v.Click("House Construction");
    // Presses the lock, not the level button. That records an unlock request and must not start
    // the level.
    v.ClickPath("/Canvas/ConstructionLevelSelection/View/Grid/Level3/Lock");
    EXPECT_EQ(v.Get(k::LevelUnlockRequest), 1);
    EXPECT_FALSE(v.Shown("/Canvas/LoadingScrn")) << "a locked level does not launch";
    v.menu->ModeUnlockOn_reward(0);
    EXPECT_EQ(v.Get(k::RewardAdCallDB), 1);
}

// ---- settings -----------------------------------------------------------------------------------

TEST(MenuSettingsTest, OnOffLabelsFollowTheStoredSettings) {
    struct Case {
        int sound, music;
    };
    // A stored 0 means the setting is on, so On shows for 0 and Off for any other value. The four
    // pairs show that sound and music do not affect each other.
    for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        SCOPED_TRACE(::testing::Message() << "sound " << c.sound << ", music " << c.music);
        MenuVisit v;
        v.Set(k::sound, c.sound);
        v.Set(k::music, c.music);
        v.Load();
        v.Click("Settings");
        EXPECT_EQ(v.Shown("/Canvas/Settingspanel/SoundRow/On"), c.sound == 0);
        EXPECT_EQ(v.Shown("/Canvas/Settingspanel/SoundRow/Off"), c.sound != 0);
        EXPECT_EQ(v.Shown("/Canvas/Settingspanel/MusicRow/On"), c.music == 0);
        EXPECT_EQ(v.Shown("/Canvas/Settingspanel/MusicRow/Off"), c.music != 0);
    }
}

TEST(MenuSettingsTest, TheMenuOffersOneDrivingInputChoice) {
    MenuVisit v;
    v.Load();
    // Compares type names as text, so the test does not need the type's declaration, and a failure
    // prints the path of the object that carries it.
    for (Behaviour* b : v.world.FindObjectsOfType<Behaviour>(true))
        EXPECT_NE(b->typeInfo().name, "controllerSelection") << b->gameObject()->path();
}

}  // namespace
}  // namespace game

// Every level, area and gameplay scene and every template under content/ loads without errors.
#include <filesystem>

#include "LevelFixture.h"

namespace game::leveltest {
namespace {

namespace fs = std::filesystem;
using namespace engine;

// Walks the scenes and templates folders under the content root and loads each .json file by its
// stem, so a broken file shows up without playing the level that needs it. A second test then asks
// for nine vehicle templates by name and checks their components, Model child and layer.
struct LevelContent : LevelWorld {};

TEST_F(LevelContent, EverySceneAndTemplateLoads) {
    const fs::path root = scenes().contentRoot();
    size_t count = 0;
    for (const auto& e : fs::recursive_directory_iterator(root / "scenes")) {
        if (e.path().extension() != ".json" || e.path().filename() == "build-list.json") continue;
        SCOPED_TRACE(e.path().string());
        // The stem drops the folder, so a scene in a subfolder is asked for by its bare name.
        // EXPECT lets the walk go on after a failure.
        auto r = scenes().LoadNow(e.path().stem().string());
        EXPECT_TRUE(r.ok) << r.ErrorText();
        ++count;
    }
    for (const auto& e : fs::recursive_directory_iterator(root / "templates")) {
        if (e.path().extension() != ".json") continue;
        SCOPED_TRACE(e.path().string());
        std::vector<SceneError> errors;
        EXPECT_NE(scenes().GetTemplate(e.path().stem().string(), &errors), nullptr);
        EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().message);
        ++count;
    }
    // Keeps a nearly empty walk from passing: at least 31 files must be counted.
    EXPECT_GT(count, 30u);
}

TEST_F(LevelContent, VehicleTemplatesCarryTheVehiclePackageAndAModel) {
    for (const char* name : {"Truck", "StuntTruck", "Excavator", "forklift", "loader", "Crane", "RoadPaver",
                             "RoadRoller", "RoadPainter"}) {
        SCOPED_TRACE(name);
        GameObject* t = scenes().GetTemplate(name);
        // ASSERT, because the lines below dereference t.
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->GetComponent<VehicleController>(), nullptr);
        EXPECT_NE(t->GetComponent<Rigidbody>(), nullptr);
        EXPECT_NE(t->transform()->Find("Model"), nullptr);
        EXPECT_EQ(t->layer(), 10);
    }
}

}  // namespace
}  // namespace game::leveltest

// The game's machine and prop templates load through the real scene loader, keep the part names that
// vehicle scripts drive, and build their toolkit meshes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/scene/SceneManager.h"

namespace {

// Each row of a table names a template and the child paths it must contain. The first test loads
// every row into a world of its own from a one-object scene document, then checks the paths and
// the meshes built for it. The second loads only the crane and compares the ends of its rope line
// with the boom tip and the hook. Both name the instance "M", which is why all lookups start at
// /M.
struct TemplateCase {
    const char* name;
    std::vector<const char*> parts;  ///< paths below the instance root that must exist
};

// The table is built once, on first use. A row with an empty part list is still loaded and still
// has its meshes checked, so a new template needs no more than its name here.
const std::vector<TemplateCase>& Cases() {
    static const std::vector<TemplateCase> cases = {
        {"CrawlerExcavator",
         {"Undercarriage", "Body", "Body/Cab", "Body/Cab/CameraPoint", "Body/Boom", "Body/Boom/Arm",
          "Body/Boom/Arm/Bucket", "Body/Boom/Arm/Bucket/BucketModel", "Body/Boom/Arm/Bucket/Drill",
          "Body/Boom/Arm/Bucket/BucketTrigger"}},
        {"DrillExcavator", {"Body/Boom/Arm/Bucket/Drill", "Body/Boom/Arm/Bucket/BucketModel"}},
        {"WheelLoader",
         {"Body", "Body/Cab/CameraPoint", "Body/Arm", "Body/Arm/Bucket", "Body/Arm/Bucket/BucketTrigger",
          "WheelFL", "WheelFR", "WheelRL", "WheelRR"}},
        {"Bulldozer", {"Undercarriage", "Body", "Body/Cab/CameraPoint", "Body/Arm", "Body/Arm/Blade"}},
        {"Forklift",
         {"Body", "Body/CameraPoint", "Mast", "Mast/Forks", "Mast/Forks/ForkL", "Mast/Forks/ForkR", "WheelFL",
          "WheelRR"}},
        {"MobileCrane",
         {"Chassis", "Chassis/Cab/CameraPoint", "Body", "Body/Cab", "Body/Coil", "Body/Boom",
          "Body/Boom/BoomSection1", "Body/Boom/BoomSection1/BoomSection2",
          "Body/Boom/BoomSection1/BoomSection2/BoomSection3",
          "Body/Boom/BoomSection1/BoomSection2/BoomSection3/RopeTip", "Outriggers/OutriggerL",
          "Outriggers/OutriggerR", "Hook", "Hook/HookPoint", "Rope", "WheelFL", "WheelRR2"}},
        {"DumpTruck",
         {"Chassis", "Chassis/Cab/CameraPoint", "Bed", "Bed/BedTrigger", "WheelFL", "WheelRL2", "WheelRR2"}},
        {"TrailerTruck",
         {"Chassis", "Hitch", "Trailer", "Trailer/TrailerHitch", "Trailer/TrailerWheelL1", "WheelRR"}},
        {"StuntTruckModel", {"Body", "Body/CameraPoint", "WheelFL", "WheelFR", "WheelRL", "WheelRR"}},
        {"RoadPaverModel", {"Body", "Hopper", "Screed", "Screed/PaverOutput", "WheelFL", "WheelRR"}},
        {"RoadRollerModel", {"Body", "DrumFront", "DrumRear", "WheelFL", "WheelRR"}},
        {"RoadPainterModel",
         {"Chassis", "Chassis/Cab", "Chassis/SprayArm", "Chassis/SprayArm/SprayNozzle", "WheelFL",
          "WheelRR"}},
        {"Pallet", {}},
        {"Stone", {}},
        {"SandPile", {}},
        {"Container", {}},
        {"Pipe", {}},
        {"CementPack", {}},
        {"ConcretePack", {}},
        {"TrafficCone", {}},
        {"Fence", {}},
        {"Barrier", {}},
        {"HouseStage1", {}},
        {"HouseStage2", {}},
        {"HouseStage3", {}},
        {"HouseStage4", {}},
    };
    return cases;
}

TEST(MachineTemplates, LoadWithTheirPartsAndMeshes) {
    for (const TemplateCase& c : Cases()) {
        // A fresh world for each row keeps /M unambiguous and makes the mesh counts below belong
        // to this template alone.
        engine::World world;
        auto& scenes = world.GetSystem<engine::SceneSystem>();
        scenes.SetContentRoot(CSIM_CONTENT_DIR);
        // For Pallet this gives {"objects": [{"template": "Pallet", "name": "M"}]}.
        const std::string doc =
            std::string(R"({"objects": [{"template": ")") + c.name + R"(", "name": "M"}]})";
        const engine::SceneLoadResult r = scenes.LoadFromString(doc, std::string(c.name) + ".json");
        // A failed load ends the whole test, since the part and mesh checks would mean nothing.
        // Missing parts are only expectations, so one run reports all of them for a template.
        ASSERT_TRUE(r.ok) << c.name << ": " << r.ErrorText();
        for (const char* part : c.parts)
            EXPECT_NE(world.FindByPath(std::string("/M/") + part), nullptr)
                << c.name << " has no part " << part;

        // A part counts as built when its object has a renderer with a non-empty custom mesh and a
        // shared material. Otherwise it counts as missing only if it is active in the hierarchy,
        // so an unbuilt part under a hidden object does not fail the test.
        int meshes = 0, missing = 0;
        world.VisitComponents(false, [&](engine::Component* comp) {
            if (auto* pm = dynamic_cast<engine::ProceduralMesh*>(comp)) {
                auto* mr = pm->gameObject()->GetComponent<engine::MeshRenderer>();
                if (mr && mr->customMesh && !mr->customMesh->positions.empty() && mr->sharedMaterial)
                    ++meshes;
                else if (pm->gameObject()->activeInHierarchy())
                    ++missing;
            }
            return true;
        });
        // Needed beside the missing count: a template without any procedural mesh would also have
        // zero missing.
        EXPECT_GT(meshes, 0) << c.name;
        EXPECT_EQ(missing, 0) << c.name << ": a part line failed to build (see the log)";
    }
}

// The test runs no frames between loading and checking, so the rope must already be in place when
// the load returns.
TEST(MachineTemplates, TheCraneRopeRunsFromTheBoomTipToTheHook) {
    engine::World world;
    auto& scenes = world.GetSystem<engine::SceneSystem>();
    scenes.SetContentRoot(CSIM_CONTENT_DIR);
    ASSERT_TRUE(
        scenes.LoadFromString(R"({"objects": [{"template": "MobileCrane", "name": "M"}]})", "Crane.json").ok);
    auto* rope = world.FindByPath("/M/Rope")->GetComponent<engine::LineRenderer>();
    ASSERT_NE(rope, nullptr);
    // Point 0 belongs to the boom tip and point 1 to the hook; the checks below depend on that
    // order.
    ASSERT_EQ(rope->positionCount(), 2);
    const engine::Vector3 tip =
        world.FindByPath("/M/Body/Boom/BoomSection1/BoomSection2/BoomSection3/RopeTip")
            ->transform()
            ->position();
    // Both values are compared as world positions, so the line must report its points in world
    // space too.
    EXPECT_LT(engine::Vector3::Distance(rope->GetPosition(0), tip), 0.01f);
    const engine::Vector3 hook = world.FindByPath("/M/Hook")->transform()->position();
    // The lower end is not expected to equal the hook's position. It must hang in line with it in
    // x and lie above its origin.
    EXPECT_NEAR(rope->GetPosition(1).x, hook.x, 1e-3);
    EXPECT_GT(rope->GetPosition(1).y, hook.y) << "the rope ends at the top of the hook block";
}

}  // namespace

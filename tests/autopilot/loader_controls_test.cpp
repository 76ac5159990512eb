// The loader's sliders and the fork joystick work from the pointer and the keys in the real
// gameplay scene, as the player (and the autopilot) uses them.
#include <gtest/gtest.h>

#include "app/Automation.h"
#include "engine/Script.h"
#include "engine/scene/SceneManager.h"
#include "game/core/Keys.h"
#include "game/core/Modes.h"
#include "game/vehicles/forklift/LifterController.h"
#include "game/vehicles/loader/CatterpillarBladeMove.h"
#include "game/vehicles/loader/CatterpillarBladeRotation.h"

namespace {

// Selects one mode by setting its flag to 1 and the other shared-scene flags to 0, since a single
// scene serves them all and LoadNow gets only the scene number. FreeRoam has its own key, cleared
// separately. The function has to return void because ASSERT_TRUE leaves it with a plain return.
void Open(engine::World& world, game::Mode mode) {
    for (game::Mode m : game::SharedSceneModes())
        if (m != game::Mode::FreeRoam)
            engine::PlayerPrefs::SetInt(game::ModeOf(m).selectionFlag, m == mode ? 1 : 0);
    engine::PlayerPrefs::SetInt(game::keys::FreeRoamMode, 0);
    engine::PlayerPrefs::SetInt(game::ModeOf(mode).levelStartKey, 1);
    ASSERT_TRUE(world.GetSystem<engine::SceneSystem>().LoadNow(2).ok);
}

TEST(LoaderControls, ArmSliderDrivesTheArmAndRecentresOnRelease) {
    engine::World world;
    world.MakeCurrent();
    app::Automation driver(world);
    Open(world, game::Mode::Loader);
    driver.Wait(3);
    const std::string arm = "/Canvas/Controls/loaderCtrls/LoaderArmRotate";
    ASSERT_TRUE(driver.ExpectActive(arm, true).ok);
    auto* joint = game::CatterpillarBladeMove::StaTic_CPBM.get();
    ASSERT_NE(joint, nullptr);
    const float before = joint->transform()->localRotation().x;
    // Slide keeps hold of the handle until Release, so the joint can be checked while the slider
    // is still off its 0.5 centre.
    auto r = driver.Slide(arm, 0.9f);
    ASSERT_TRUE(r.ok) << r.message;
    driver.Frames(10);
    EXPECT_TRUE(joint->ActiobBool2);
    // Only a change from the starting rotation is required, not a direction or an amount.
    EXPECT_NE(joint->transform()->localRotation().x, before);
    r = driver.Release(arm);
    ASSERT_TRUE(r.ok) << r.message;
    driver.Frames(1);
    EXPECT_FALSE(joint->ActiobBool2);
    EXPECT_TRUE(driver.ExpectValue(arm, 0.5f).ok);

    // The blade from its keys.
    auto* blade = game::CatterpillarBladeRotation::StaTic_CPBR.get();
    // A key stays down until it is set to false, so the flag is checked once during the hold and
    // once after it.
    driver.Key("G", true);
    driver.Frames(5);
    EXPECT_TRUE(blade->ActiobBool);
    driver.Key("G", false);
    driver.Frames(2);
    EXPECT_FALSE(blade->ActiobBool);
}

TEST(ForkliftControls, ForkJoystickKeysLiftTheCarriage) {
    engine::World world;
    world.MakeCurrent();
    app::Automation driver(world);
    Open(world, game::Mode::Forklift);
    driver.Wait(3);
    auto* lifter = engine::FindObjectOfType<game::LifterController>();
    ASSERT_NE(lifter, nullptr);
    // The starting height is taken from the scene, so the check below measures the rise: more than
    // 0.3 after holding R for a second.
    const float y0 = lifter->fork_->localPosition().y;
    driver.Key("R", true);
    driver.Wait(1);
    EXPECT_TRUE(lifter->upButtonClicked);
    driver.Key("R", false);
    driver.Frames(2);
    EXPECT_FALSE(lifter->upButtonClicked);
    EXPECT_GT(lifter->fork_->localPosition().y, y0 + 0.3f);
}

}  // namespace

// The forklift's default chase view shows its forks: it looks in from the side, past the mast and
// the cab, with the fork tips in the picture.
#include <gtest/gtest.h>

#include "app/Automation.h"
#include "engine/Script.h"
#include "support/HeadlessGame.h"

namespace {

using namespace engine;

TEST(ForkliftView, TheDefaultViewSeesTheForksPastTheMachine) {
    for (int level : {1, 2, 9}) {
        SCOPED_TRACE(level);
        engine::testing::HeadlessGame game("Gameplay");
        ASSERT_TRUE(game.world) << game.error;
        app::Automation driver(*game.world);
        driver.SetPrefInt("selectexcavator", 0);
        driver.SetPrefInt("selectforklift", 1);
        driver.SetPrefInt("forkliftlevelstart", level);
        driver.SetPrefInt("FreeRoamMode", 0);
        ASSERT_TRUE(game.Start()) << game.error;
        ASSERT_TRUE(driver.Wait(4).ok);
        GameObject* camera = game.world->FindByPath("/Cameras/VdxCam");
        GameObject* lift = game.world->FindByPath("/forklift(Clone)");
        ASSERT_TRUE(camera && lift);
        auto* cam = camera->GetComponent<VehicleCamera>();
        ASSERT_TRUE(cam && cam->view() == VehicleCamera::View::ThirdPerson);
        // From behind, the mast and the cab stand between the camera and the forks; the view looks
        // in from the side, and both tine tips are in the picture.
        Vector3 look = camera->transform()->forward();
        Vector3 ahead = lift->transform()->forward();
        look.y = ahead.y = 0;
        const float side = Vector3::Angle(look, ahead);
        EXPECT_GT(side, 30.0f);
        EXPECT_LT(side, 90.0f);
        for (const char* tine : {"/forklift(Clone)/Model/Body/Mast/Forks/ForkL", "/forklift(Clone)/Model/Body/Mast/Forks/ForkR"}) {
            GameObject* fork = game.world->FindByPath(tine);
            ASSERT_NE(fork, nullptr) << tine;
            const Vector3 tip = fork->transform()->TransformPoint(Vector3(0, 0.03f, 1.05f));
            const Vector3 toTip = tip - camera->transform()->position();
            EXPECT_LT(Vector3::Angle(camera->transform()->forward(), toTip), cam->minimumFOV / 2) << tine;
        }
    }
}

}  // namespace

// The licence's start: which lesson scene it adds, the guided lesson's tutorial, the loading
// cover, the start event, and the way back to the menu for a lesson number out of range.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Script.h"
#include "engine/services/AnalyticsService.h"
#include "game/core/Keys.h"
#include "game/cranelicence/CraneLicense.h"
#include "game/vehicles/crane/MobileCraneController.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using engine::testing::SceneFixture;
using namespace engine;

// The licence with what its manager touches; the lesson scenes are the game's own.
constexpr const char* kLicence = R"({"objects": [
  {"name": "Licence", "components": {"CraneLicense": {"LoadingScreen": "/Loading", "CraneTutorial": "/Tutorial"}}},
  {"name": "Loading"},
  {"name": "Tutorial", "active": false},
  {"name": "Crane", "components": {"MobileCraneController": {}}}
]})";

// Fixture shared by both parameterised suites and the report test. The lesson number goes into the
// preferences before the scene is loaded, because the licence chooses its lesson while it starts;
// a number written later would come too late for that choice.
class Licence {
public:
    explicit Licence(int lesson) {
        scene.world.MakeCurrent();
        PlayerPrefs::SetInt(keys::CraneLicenseLevel, lesson);
        EXPECT_TRUE(scene.LoadAndStart(kLicence, "CraneLicenseMode"));
        licence = scene.Script<CraneLicense>("/Licence");
    }
    // Turns seconds into whole frames at 60 a second. Adding 0.5 before the cast rounds to the
    // nearest frame, so 3.8 s gives 228 frames even if the float product lands just below 228.
    void Wait(float seconds) { scene.Frames(static_cast<int>(seconds * 60 + 0.5f)); }
    bool Shown(std::string_view path) { return scene.Object(path)->activeInHierarchy(); }

    SceneFixture scene;
    CraneLicense* licence = nullptr;
};

class LicenceLessonStart : public ::testing::TestWithParam<int> {};

TEST_P(LicenceLessonStart, AddsItsLessonAndUncoversItFourSecondsLater) {
    const int lesson = GetParam();
    Licence l(lesson);
    // The scene text gives the licence no CraneScript, so the reference must have been filled in
    // during the start.
    EXPECT_EQ(l.licence->CraneScript.get(), l.scene.Script<MobileCraneController>("/Crane"));
    l.Wait(0.1f);
    EXPECT_NE(l.scene.world.FindByPath("/CraneLicenseLevel" + std::to_string(lesson)), nullptr);
    EXPECT_EQ(l.Shown("/Tutorial"), lesson == 1);
    EXPECT_TRUE(l.Shown("/Loading"));
    l.Wait(3.8f);
    EXPECT_TRUE(l.Shown("/Loading"));
    // The waits add up to 6 + 228 + 12 frames. The cover must still be up at 3.9 s and gone at 4.1
    // s, which brackets the four seconds.
    l.Wait(0.2f);
    EXPECT_FALSE(l.Shown("/Loading"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "CraneLicenseMode");
}

// Range leaves out its end value, so this runs lessons 1 to 5.
INSTANTIATE_TEST_SUITE_P(CraneLicence, LicenceLessonStart, ::testing::Range(1, 6),
                         [](const auto& info) { return "Lesson" + std::to_string(info.param); });

TEST(CraneLicense, TheStartIsReportedWithTheLessonNumber) {
    Licence l(4);
    // A cast to a reference throws if the service is of another type, so the test fails here
    // instead of reading a null pointer.
    auto& rec = dynamic_cast<RecordingAnalyticsService&>(*l.scene.world.services().analytics);
    std::vector<std::string> names;
    for (const auto& e : rec.events()) names.push_back(e.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "CraneLicenseLevel4_start"), names.end());
}

class LicenceLessonOutOfRange : public ::testing::TestWithParam<int> {};

TEST_P(LicenceLessonOutOfRange, SendsThePlayerBackToTheMenu) {
    Licence l(GetParam());
    l.Wait(0.2f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "MainMenu");
}

// 0 and 6 are the nearest numbers on either side of the valid 1 to 5.
INSTANTIATE_TEST_SUITE_P(CraneLicence, LicenceLessonOutOfRange, ::testing::Values(0, -1, 6));

}  // namespace
}  // namespace game

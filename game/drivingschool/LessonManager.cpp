/*
 * Drives the saved lesson number and the scene changes around a lesson, with the differences
 * between modes read from rules() and the mode table. The lesson number lives in PlayerPrefs
 * rather than in a field, so it survives a scene load. The leaving buttons show the loading screen
 * and a banner, then queue a loader that runs after kLeaveDelay, hides the banners and changes the
 * scene.
 */
#include "game/drivingschool/LessonManager.h"

#include <string>

#include "game/ads/AdCalls.h"
#include "game/core/Keys.h"
#include "game/core/Scenes.h"
#include "game/drivingschool/HitCounter.h"

namespace game {

using namespace engine;

CSIM_REFLECT(LessonManager) {
    CSIM_FIELD(SpawnPoint);
    CSIM_FIELD(Canvas_);
    CSIM_FIELD(LevelCompletePanel);
    CSIM_FIELD(LevelFailPanel);
    CSIM_FIELD(LoadingScreen);
    CSIM_FIELD(PausePanel);
    CSIM_FIELD(hitCounter);
    CSIM_FIELD(TargetArrows);
    CSIM_FIELD(DestinationArrows);
    CSIM_METHOD(Pause);
    CSIM_METHOD(Restart);
    CSIM_METHOD(FreeRoam);
    CSIM_METHOD(Next);
    CSIM_METHOD(MainMenu);
    CSIM_METHOD(LoadLevel);
    CSIM_METHOD(MainMenuLoad);
    CSIM_METHOD(FreeRoamLoad);
}

namespace {
constexpr float kLeaveDelay = 3;
}  // namespace

// A key that was never saved reads as lesson 1.
int LessonManager::Lesson() const {
    return PlayerPrefs::GetInt(ModeOf(rules().mode).levelStartKey, 1);
}

void LessonManager::ShowRectangleBanner() {
    adcalls::ShowRectangleBanner();
}

void LessonManager::ShowBanners() {
    adcalls::ShowBanners();
}

void LessonManager::HideBanners() {
    adcalls::HideBanners();
}

void LessonManager::BeginLesson() {
    adcalls::RenewBanner();
    Analytics::LogEvent(std::string(rules().startEvent) + std::to_string(Lesson()) + "_start");
}

// Progress rises by one and never falls: with 2 played, passing lesson 3 stores 3, while replaying
// lesson 2 changes nothing. Lessons past lastRecordedLesson are not counted.
void LessonManager::RecordLesson() {
    const int lesson = Lesson();
    const std::string_view playedKey = ModeOf(rules().mode).levelsPlayedKey;
    const int played = PlayerPrefs::GetInt(playedKey, 0);
    if (lesson <= rules().lastRecordedLesson && played < lesson) PlayerPrefs::SetInt(playedKey, played + 1);
}

void LessonManager::Pause(bool paused) {
    if (paused) {
        Time::SetTimeScale(0);
        ShowBanners();
        Show(PausePanel);
    } else {
        Time::SetTimeScale(1);
        HideBanners();
        Hide(PausePanel);
    }
}

void LessonManager::Restart() {
    if (rules().leavingResumesTime) Time::SetTimeScale(1);
    Show(LoadingScreen);
    ShowRectangleBanner();
    Invoke(&LessonManager::LoadLevel, kLeaveDelay);
}

void LessonManager::FreeRoam() {
    Show(LoadingScreen);
    ShowRectangleBanner();
    PlayerPrefs::SetInt(keys::FreeRoamMode, 1);
    Invoke(&LessonManager::FreeRoamLoad, kLeaveDelay);
}

// The next number is saved before the scene is loaded again, because the new scene's manager
// learns its lesson from that key. In a mode of 7 lessons, lesson 6 stores 7; lesson 7 leaves the
// key alone and goes to the menu.
void LessonManager::Next() {
    Show(LoadingScreen);
    ShowRectangleBanner();
    const int lesson = Lesson();
    if (lesson >= ModeOf(rules().mode).levelCount) {
        Invoke(&LessonManager::MainMenuLoad, kLeaveDelay);
    } else {
        PlayerPrefs::SetInt(ModeOf(rules().mode).levelStartKey, lesson + 1);
        Invoke(&LessonManager::LoadLevel, kLeaveDelay);
    }
}

void LessonManager::MainMenu() {
    if (rules().leavingResumesTime) Time::SetTimeScale(1);
    Show(LoadingScreen);
    ShowRectangleBanner();
    Invoke(&LessonManager::MainMenuLoad, kLeaveDelay);
}

// Restart and Next both end here: the scene is the same, and only the saved lesson number decides
// what it runs.
void LessonManager::LoadLevel() {
    HideBanners();
    SceneManager::LoadScene(ModeOf(rules().mode).sceneName);
}

void LessonManager::MainMenuLoad() {
    HideBanners();
    SceneManager::LoadScene(scenes::kMainMenu);
}

void LessonManager::FreeRoamLoad() {
    HideBanners();
    SceneManager::LoadScene(scenes::kGameplay);
}

}  // namespace game

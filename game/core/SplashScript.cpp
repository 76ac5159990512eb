/*
 * Puts a one-time privacy step in front of the main menu. Start schedules loadmenu, which calls
 * StartGame if the npa key exists; otherwise it shows the panel, and the flow rests until
 * PrivacyDecision stores the key and schedules StartGame.
 */
#include "game/core/SplashScript.h"

#include "engine/core/Helpers.h"
#include "engine/core/Reflect.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Facades.h"
#include "game/core/Keys.h"
#include "game/core/Scenes.h"

namespace game {

using namespace engine;

CSIM_REFLECT(SplashScript) {
    CSIM_FIELD(privacyPanel);
    CSIM_METHOD(loadmenu);
    CSIM_METHOD(StartGame);
    CSIM_METHOD(PrivacyDecision);
    CSIM_METHOD(Privacypolicy_call);
}

void SplashScript::Start() {
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    PlayerPrefs::SetInt(keys::FreeRoamModeBack, 0);
    Invoke(&SplashScript::loadmenu, 4.0f);
}

void SplashScript::loadmenu() {
    if (PlayerPrefs::HasKey(keys::npa))
        StartGame();
    else
        Show(privacyPanel);
}

void SplashScript::PrivacyDecision() {
    // With the key already stored, a repeated call ends here, so StartGame is not scheduled twice.
    if (PlayerPrefs::HasKey(keys::npa)) return;
    // loadmenu tests the key's presence, not its value, so a stored 0 is enough.
    PlayerPrefs::SetInt(keys::npa, 0);
    Invoke(&SplashScript::StartGame, 0.1f);
}

void SplashScript::StartGame() {
    Hide(privacyPanel);
    Handheld::StartActivityIndicator();
    SceneManager::LoadScene(scenes::kMainMenu);
}

void SplashScript::Privacypolicy_call() {
    Application::OpenURL(CSIM_PRIVACY_POLICY_URL);
}

}  // namespace game

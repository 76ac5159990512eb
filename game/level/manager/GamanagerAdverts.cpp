// Banners and the interstitial break between a level and the next scene.
#include "game/level/GamanagerScript.h"

#include "game/ads/AdsCallerManager.h"
#include "game/ads/RectangleBannerAd_aa.h"
#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Modes.h"
#include "game/core/Scenes.h"

namespace game {

using namespace engine;
namespace k = keys;

// Each search runs only while its reference is empty, so repeated calls cost little and an advert
// object that was absent earlier can still be picked up later.
void GamanagerScript::FindAdverts() {
    if (!AdcallScript) AdcallScript = FindLive<AdsCallerManager>();
    if (!Rectbanrscript) Rectbanrscript = FindLive<RectangleBannerAd_aa>();
}

void GamanagerScript::HideBothbanners() {
    FindAdverts();
    CallOn(AdcallScript.get(), &AdsCallerManager::HideBanner, "banner");
    CallOn(Rectbanrscript.get(), &RectangleBannerAd_aa::HideBanner, "rectangle banner");
}

// Quality setting 1 shows no banners. Hiding has no such test, so banners already up can be
// removed at any setting.
void GamanagerScript::ShowBothbanners() {
    if (PlayerPrefs::GetInt(k::QuailitySetting) == 1) return;
    FindAdverts();
    CallOn(AdcallScript.get(), &AdsCallerManager::ShowBanner, "banner");
    CallOn(Rectbanrscript.get(), &RectangleBannerAd_aa::ShowBanner, "rectangle banner");
}

// Takes a snapshot; ShowInterstitial refreshes it before each decision.
void GamanagerScript::InternetReachable() {
    internetAvailable = Application::internetReachability() != NetworkReachability::NotReachable;
}

// The code names the action to run after the break, and both paths end in that action: at once
// when offline or at quality setting 1, otherwise through AdBreak. Callers restore the time scale
// first, because a wait in scaled time would not end while time is frozen.
void GamanagerScript::ShowInterstitial(int code) {
    InternetReachable();
    if (!internetAvailable || PlayerPrefs::GetInt(k::QuailitySetting) == 1) {
        FinishTheRemainingFunctionAfterInterstitial(code);
        return;
    }
    Show(adPanel);
    StartCoroutine(AdBreak(code));
}

// The follow-up action is started right after the advert call returns, without waiting for a
// result from it.
Coroutine GamanagerScript::AdBreak(int code) {
    co_await WaitForSeconds(1);
    Hide(adPanel);
    if (!AdcallScript) AdcallScript = FindLive<AdsCallerManager>();
    CallOn(AdcallScript.get(), &AdsCallerManager::LevelCompleteAdCall, "interstitial");
    FinishTheRemainingFunctionAfterInterstitial(code);
}

// The numbers are a contract with the callers: Menu passes 1, ReStart 2, Next 3 and
// FreeRoamFunction 4. An unknown code is logged and no scene change follows.
void GamanagerScript::FinishTheRemainingFunctionAfterInterstitial(int code) {
    switch (code) {
        case 1:
            FinishTheGotoMenuFunction();
            break;
        case 2:
            Restartfunction();
            break;
        case 3:
            Nextbuttonfunction();
            break;
        case 4:
            GoBackToRoam();
            break;
        default:
            Log().error("GamanagerScript: unknown advert hand-off action {}", code);
            break;
    }
}

}  // namespace game

// The adverts of a level, with the managers that came from the menu: banners on the pause screen,
// and the interstitial of the break before leaving.
#include <gtest/gtest.h>

#include "engine/Script.h"
#include "game/ads/AdsCallerManager.h"
#include "game/ads/RectangleBannerAd_aa.h"
#include "game/level/LevelFixture.h"

namespace game {
namespace {

using namespace engine;
namespace k = keys;

struct LevelAdverts : leveltest::LevelWorld {
    LocalAdvertService& ads = static_cast<LocalAdvertService&>(*world.services().ads);

    // Order matters here. The two preferences are written before anything loads, the menu scene
    // then creates the managers, and Play starts the level last, because the level uses managers
    // that already exist.
    void SetUp() override {
        PlayerPrefs::SetInt(k::npa, 0);
        PlayerPrefs::SetInt(k::QuailitySetting, 4);
        ASSERT_TRUE(scenes().LoadFromString(R"({"objects": [{"template": "AdsManager"}]})", "Menu.json").ok);
        world.Advance(1.0f);
        Play(Mode::AutoExcavator, 3);
    }
    bool Shown(AdId banner) {
        // A banner counts as shown only while its id is in the service's list, so a hidden banner
        // has to be absent from it.
        for (const auto& b : ads.view().banners)
            if (b.id == banner) return true;
        return false;
    }
    AdsCallerManager& M() { return *AdsCallerManager::_instance; }
};

TEST_F(LevelAdverts, PauseShowsBothBannersAndResumeHidesThem) {
    // Both ids are read once, so the later checks also require pausing and resuming to keep using
    // these same banners.
    const AdId top = M().bannerView, rect = RectangleBannerAd_aa::_instance->bannerView;
    EXPECT_FALSE(Shown(top)) << "the level starts with its banners hidden";
    EXPECT_FALSE(Shown(rect));
    gm().pause_click();
    EXPECT_TRUE(Shown(top));
    EXPECT_TRUE(Shown(rect));
    gm().Resume_click();
    EXPECT_FALSE(Shown(top));
    EXPECT_FALSE(Shown(rect));
}

TEST_F(LevelAdverts, TheBreakBeforeLeavingShowsTheInterstitial) {
    const AdId interstitial = M().interstitial;
    ASSERT_NE(interstitial, 0);
    gm().Menu();
    world.Advance(0.5f);
    EXPECT_FALSE(ads.view().fullScreen) << "the advert panel shows for a second first";
    // The two advances add up to 1.1 seconds, just past the one second the panel stays up.
    world.Advance(0.6f);
    ASSERT_TRUE(ads.view().fullScreen);
    EXPECT_EQ(ads.view().fullScreen->id, interstitial);
    EXPECT_TRUE(M().otherAdsShowingBool);
}

}  // namespace
}  // namespace game

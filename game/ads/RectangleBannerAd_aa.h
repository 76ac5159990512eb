#pragma once
#include <string>

#include "engine/Script.h"

namespace game {

/// The medium-rectangle banner at the bottom left, for loading screens and the level's result and
/// pause screens. Created and loaded hidden when it starts; kept for the whole run.
class RectangleBannerAd_aa : public engine::Behaviour {
    CSIM_CLASS(RectangleBannerAd_aa, engine::Behaviour)
public:
    static engine::Ref<RectangleBannerAd_aa> _instance;

    /// The live manager; the first lookup registers the one in the scene and keeps it alive.
    static RectangleBannerAd_aa* Instance();

    // Advert units per platform, set in the scene; none on other platforms.
    std::string AndroidBannerId, IosBannerId;
    std::string BannerId;
    engine::AdId bannerView = 0;

    void Awake() override;
    void Start() override;

    void RequestBanner();
    void ShowBanner();
    void ShowBanner2();
    void HideBanner();
};

}  // namespace game

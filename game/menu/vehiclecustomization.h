#pragma once
#include <string>
#include <vector>

#include "engine/Script.h"

namespace game {

class FreeCoinsUI;
class MenuScript;

/// The colour shop of the four display vehicles: numbered textures, bought with coins or granted
/// through a rewarded advert, the chosen one stored per vehicle type and applied to the shared
/// vehicle materials (so every scene with those materials shows it).
class vehiclecustomization : public engine::Behaviour {
    CSIM_CLASS(vehiclecustomization, engine::Behaviour)
public:
    using SceneObject = engine::Ref<engine::GameObject>;
    using SceneObjects = std::vector<SceneObject>;
    using Materials = std::vector<engine::Ref<engine::Material>>;
    /// A texture set: entry n is texture n.
    using Textures = std::vector<engine::Ref<engine::Texture>>;

    enum class VehicleType { Excavator, Forklift, Loader, Crane };

    engine::Ref<MenuScript> MenuScripte;
    SceneObject PlayBtn;
    int Textureprice = 0;

    // Materials repainted (the first entry of each list) and their texture sets.
    Materials exvatorArmat, exvatorbodymat, forkliftbodymat, loaderMat3, loadermat4, loadermat5, CraneHookMat,
        CraneLowerpartMat, CraneUperpartMat;
    Textures exvatorArmtextureAray, exvatorbodytextureAray, forkliftbodytextureAray, loadertextur3Aray,
        loadertextur4Aray, loadertextur5Aray, CraneHooktextureAray, CraneLowerparttextureAray,
        CraneUperpartextureAray;

    SceneObject BtnBuyexcvtrTex, BtnBuyforkliftTex, BtnBuyloaderTex, BtnBuycraneTex;
    SceneObject NotificationsignExc, NotificationsignForklift, NotificationsignLoader, NotificationsignCrane;
    SceneObjects ExcavatorGreen, ForkliftGreen, LoaderGreen, CraneGreen;
    SceneObjects ExcTextureRewardLockbtn, ExcTextureRewardbtn, forkliftTextureRewardLockbtn,
        forkliftTextureRewardbtn, loaderTextureRewardLockbtn, loaderTextureRewardbtn,
        CraneTextureRewardLockbtn, CraneTextureRewardbtn;

    engine::Ref<engine::Text> Scoretext;
    SceneObject getcoinsmsg, purchasemsgshow, RewardlockPanel;
    int BuytexNum = 0;
    int currentexNo = 0;
    engine::Ref<FreeCoinsUI> FCU;
    int x = 0;  ///< vehicle type of the last advert request: 1 excavator, 2 forklift, 3 crane, 4 loader

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetexvatorColor(int n);
    void SetforkliftColor(int n);
    void SetloaderColor(int n);
    void SetcraneColor(int n);
    void BuyexcvtrTex();
    void BuyfokliftTex();
    void BuyLoaderTex();
    void BuyCraneTex();
    void CallingReward_colorPurchase(int type);
    void BuyexcvtrTex_Onreward();
    void BuyfokliftTex_Onreward();
    void BuyLoaderTex_Onreward();
    void BuyCraneTex_Onreward();
    void checkexvtrtex();
    void checkforklifttex();
    void checkloadertex();
    void checkcranetex();
    void rewardDay2();
    void rewardDay3();
    void rewardDay5();
    void ShowingPlayBTN_AfterBuyColorBtn();
    void dailyRewardlock();
    /// The rewarded advert of a colour request paid out: the colour is granted now.
    void ColourRewardEarned();
    /// No advert played or it closed early: the request is dropped and nothing granted.
    void ColourRewardMissed();

    /// Paints the type's materials with texture n; a number outside its texture set is refused
    /// (logged) and leaves the paint as it was. True when applied.
    bool ApplyTexture(VehicleType type, int n);
    /// Re-applies the stored texture of every type, undoing any preview.
    void ApplyStoredTextures();
    SceneObject& BuyButton(VehicleType type);
    SceneObject& NoticeSign(VehicleType type);
    SceneObjects& Highlights(VehicleType type);

private:
    int rewardTexture_ = -1;  ///< texture of the colour request awaiting its advert; -1 none
    bool InSet(VehicleType type, int n);
    void SetColor(VehicleType type, int n);
    void Buy(VehicleType type);
    void Grant(VehicleType type);
    void ApplyStored(VehicleType type);
    void UnlockRewardSlot(int slot, int notice);
    bool CustomizeOpen();
    MenuScript* Menu();
};

}  // namespace game

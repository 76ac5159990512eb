/*
 * Sells, grants and paints colours for four vehicle types. A swatch goes to SetColor, which
 * previews the colour and keeps its number in BuytexNum; Buy then takes coins for that number, or
 * an advert request holds it until ColourRewardEarned passes it to Grant. PlayerPrefs holds one
 * owned mark per colour and one chosen number per type, and ApplyStored paints from the chosen
 * number, which is how previews are undone. The public per-type methods only name a type, while
 * small switch functions map it to its keys, buttons and materials. The menu's Customize flag
 * influences when the play button returns.
 */
#include "game/menu/vehiclecustomization.h"

#include "game/core/Keys.h"
#include "game/menu/FreeCoinsUI.h"
#include "game/menu/MenuScript.h"

namespace game {

using namespace engine;
namespace k = keys;

// Registers the fields and methods for reflection. The shared workers SetColor, Buy and Grant are
// not in the list, only their per-type wrappers are, and neither is rewardTexture_, the number of
// a colour awaiting its advert.
CSIM_REFLECT(vehiclecustomization) {
    CSIM_FIELD(MenuScripte);
    CSIM_FIELD(PlayBtn);
    CSIM_FIELD(Textureprice);
    CSIM_FIELD(exvatorArmat);
    CSIM_FIELD(exvatorbodymat);
    CSIM_FIELD(forkliftbodymat);
    CSIM_FIELD(loaderMat3);
    CSIM_FIELD(loadermat4);
    CSIM_FIELD(loadermat5);
    CSIM_FIELD(CraneHookMat);
    CSIM_FIELD(CraneLowerpartMat);
    CSIM_FIELD(CraneUperpartMat);
    CSIM_FIELD(exvatorArmtextureAray);
    CSIM_FIELD(exvatorbodytextureAray);
    CSIM_FIELD(forkliftbodytextureAray);
    CSIM_FIELD(loadertextur3Aray);
    CSIM_FIELD(loadertextur4Aray);
    CSIM_FIELD(loadertextur5Aray);
    CSIM_FIELD(CraneHooktextureAray);
    CSIM_FIELD(CraneLowerparttextureAray);
    CSIM_FIELD(CraneUperpartextureAray);
    CSIM_FIELD(BtnBuyexcvtrTex);
    CSIM_FIELD(BtnBuyforkliftTex);
    CSIM_FIELD(BtnBuyloaderTex);
    CSIM_FIELD(BtnBuycraneTex);
    CSIM_FIELD(NotificationsignExc);
    CSIM_FIELD(NotificationsignForklift);
    CSIM_FIELD(NotificationsignLoader);
    CSIM_FIELD(NotificationsignCrane);
    CSIM_FIELD(ExcavatorGreen);
    CSIM_FIELD(ForkliftGreen);
    CSIM_FIELD(LoaderGreen);
    CSIM_FIELD(CraneGreen);
    CSIM_FIELD(ExcTextureRewardLockbtn);
    CSIM_FIELD(ExcTextureRewardbtn);
    CSIM_FIELD(forkliftTextureRewardLockbtn);
    CSIM_FIELD(forkliftTextureRewardbtn);
    CSIM_FIELD(loaderTextureRewardLockbtn);
    CSIM_FIELD(loaderTextureRewardbtn);
    CSIM_FIELD(CraneTextureRewardLockbtn);
    CSIM_FIELD(CraneTextureRewardbtn);
    CSIM_FIELD(Scoretext);
    CSIM_FIELD(getcoinsmsg);
    CSIM_FIELD(purchasemsgshow);
    CSIM_FIELD(RewardlockPanel);
    CSIM_FIELD(BuytexNum);
    CSIM_FIELD(currentexNo);
    CSIM_FIELD(FCU);
    CSIM_FIELD(x);

    CSIM_METHOD(SetexvatorColor);
    CSIM_METHOD(SetforkliftColor);
    CSIM_METHOD(SetloaderColor);
    CSIM_METHOD(SetcraneColor);
    CSIM_METHOD(BuyexcvtrTex);
    CSIM_METHOD(BuyfokliftTex);
    CSIM_METHOD(BuyLoaderTex);
    CSIM_METHOD(BuyCraneTex);
    CSIM_METHOD(CallingReward_colorPurchase);
    CSIM_METHOD(BuyexcvtrTex_Onreward);
    CSIM_METHOD(BuyfokliftTex_Onreward);
    CSIM_METHOD(BuyLoaderTex_Onreward);
    CSIM_METHOD(BuyCraneTex_Onreward);
    CSIM_METHOD(checkexvtrtex);
    CSIM_METHOD(checkforklifttex);
    CSIM_METHOD(checkloadertex);
    CSIM_METHOD(checkcranetex);
    CSIM_METHOD(rewardDay2);
    CSIM_METHOD(rewardDay3);
    CSIM_METHOD(rewardDay5);
    CSIM_METHOD(ShowingPlayBTN_AfterBuyColorBtn);
    CSIM_METHOD(dailyRewardlock);
}

namespace {

using VehicleType = vehiclecustomization::VehicleType;
constexpr VehicleType kTypes[] = {VehicleType::Excavator, VehicleType::Forklift, VehicleType::Loader,
                                  VehicleType::Crane};

// Used for log text. As in the other switches on the type, the last case breaks to the final
// return, so each path gives a value, and leaving out a default lets a compiler warn about an
// unhandled type.
const char* TypeName(VehicleType t) {
    switch (t) {
        case VehicleType::Excavator:
            return "excavator";
        case VehicleType::Forklift:
            return "forklift";
        case VehicleType::Loader:
            return "loader";
        case VehicleType::Crane:
            break;
    }
    return "crane";
}

// One key per type and colour number; a stored 1 means owned. The number is not checked here, so
// SetColor tests it with InSet first.
std::string OwnedKey(VehicleType t, int n) {
    switch (t) {
        case VehicleType::Excavator:
            return k::excvtrtex(n);
        case VehicleType::Forklift:
            return k::forklifttex(n);
        case VehicleType::Loader:
            return k::loadertex(n);
        case VehicleType::Crane:
            break;
    }
    return k::cranetex(n);
}

// One key per type, holding the number of the colour in use; 0 is the colour that needs no
// purchase.
std::string_view ChosenKey(VehicleType t) {
    switch (t) {
        case VehicleType::Excavator:
            return k::checkbuytexexvtr;
        case VehicleType::Forklift:
            return k::checkbuytexforlift;
        case VehicleType::Loader:
            return k::checkbuytexloder;
        case VehicleType::Crane:
            break;
    }
    return k::checkbuytexcrane;
}

}  // namespace

MenuScript* vehiclecustomization::Menu() {
    // The shop's operations may run before its panel was first shown (the daily reward grants
    // colours from the free-coins panel), so fall back on the live menu.
    if (MenuScript* m = MenuScripte.get()) return m;
    return MenuScript::instance.get();
}

// Without a menu this is false, so a purchase then shows the play button.
bool vehiclecustomization::CustomizeOpen() {
    MenuScript* m = Menu();
    return m && m->Customize == 1;
}

void vehiclecustomization::Start() {
    MenuScripte = FindObjectOfType<MenuScript>();
    FCU = FindObjectOfType<FreeCoinsUI>();
}

void vehiclecustomization::OnEnable() {
    // The screen opens on the balance the player has, not on the last purchase's.
    SetText(Scoretext, std::to_string(PlayerPrefs::GetInt(k::totalcoins)));
}

void vehiclecustomization::OnDisable() {
    // Whichever way the panel closes, the menu calls back into ApplyStoredTextures and ends the
    // preview. Otherwise an unowned colour would stay on the materials.
    if (MenuScript* m = Menu()) m->checktexturefrom_menu();
}

// Returns the field itself by reference, so callers act on the shop's own object; NoticeSign and
// Highlights do the same.
vehiclecustomization::SceneObject& vehiclecustomization::BuyButton(VehicleType t) {
    switch (t) {
        case VehicleType::Excavator:
            return BtnBuyexcvtrTex;
        case VehicleType::Forklift:
            return BtnBuyforkliftTex;
        case VehicleType::Loader:
            return BtnBuyloaderTex;
        case VehicleType::Crane:
            break;
    }
    return BtnBuycraneTex;
}

vehiclecustomization::SceneObject& vehiclecustomization::NoticeSign(VehicleType t) {
    switch (t) {
        case VehicleType::Excavator:
            return NotificationsignExc;
        case VehicleType::Forklift:
            return NotificationsignForklift;
        case VehicleType::Loader:
            return NotificationsignLoader;
        case VehicleType::Crane:
            break;
    }
    return NotificationsignCrane;
}

// Entry 0 belongs to notice 1, so callers index with the notice minus 1.
vehiclecustomization::SceneObjects& vehiclecustomization::Highlights(VehicleType t) {
    switch (t) {
        case VehicleType::Excavator:
            return ExcavatorGreen;
        case VehicleType::Forklift:
            return ForkliftGreen;
        case VehicleType::Loader:
            return LoaderGreen;
        case VehicleType::Crane:
            break;
    }
    return CraneGreen;
}

// Paints all parts of one vehicle type, or none. Each slot pairs a material list with the texture
// list of the same part, and one colour number picks the texture in each. If a loader's three sets
// held 5, 5 and 3 textures, colour 3 would fail on the third and leave all parts as they were.
bool vehiclecustomization::ApplyTexture(VehicleType t, int n) {
    struct Slot {
        Materials* materials;
        Textures* textures;
    };
    std::vector<Slot> slots;
    switch (t) {
        case VehicleType::Excavator:
            slots = {{&exvatorArmat, &exvatorArmtextureAray}, {&exvatorbodymat, &exvatorbodytextureAray}};
            break;
        case VehicleType::Forklift:
            slots = {{&forkliftbodymat, &forkliftbodytextureAray}};
            break;
        case VehicleType::Loader:
            slots = {{&loaderMat3, &loadertextur3Aray},
                     {&loadermat4, &loadertextur4Aray},
                     {&loadermat5, &loadertextur5Aray}};
            break;
        case VehicleType::Crane:
            slots = {{&CraneHookMat, &CraneHooktextureAray},
                     {&CraneLowerpartMat, &CraneLowerparttextureAray},
                     {&CraneUperpartMat, &CraneUperpartextureAray}};
            break;
    }
    // Check every slot first, so a bad number never paints some parts and not others.
    for (const Slot& s : slots) {
        // A part without a material is not painted, so its texture set does not have to contain
        // the number.
        if (s.materials->empty() || !s.materials->front()) continue;
        if (n < 0 || n >= static_cast<int>(s.textures->size())) {
            Log().warn("customization: {} colour {} is not in its set of {} textures; paint left as it was",
                       TypeName(t), n, s.textures->size());
            return false;
        }
    }
    for (const Slot& s : slots) {
        Material* m = s.materials->empty() ? nullptr : s.materials->front().get();
        if (!m) continue;
        // The cast and the unchecked index rely on the loop above, which returned for a negative
        // or too large number.
        Texture* tex = (*s.textures)[static_cast<size_t>(n)].get();
        // Both maps get the same texture; changing just one would leave the old colour in the
        // other layer.
        m->SetTexture("_MainTex", tex);
        m->SetTexture("_DetailAlbedoMap", tex);
    }
    return true;
}

void vehiclecustomization::ApplyStored(VehicleType t) {
    // The stored number is checked inside ApplyTexture, so one that no longer fits the sets leaves
    // the current paint in place.
    ApplyTexture(t, PlayerPrefs::GetInt(ChosenKey(t)));
}

void vehiclecustomization::ApplyStoredTextures() {
    for (VehicleType t : kTypes) ApplyStored(t);
}

// Tests the number against one main set per type: excavator body, forklift body, the loader's
// first set and the crane's upper part. The array is indexed by the enum's number and must keep
// its order. ApplyTexture checks the remaining sets when it paints.
bool vehiclecustomization::InSet(VehicleType t, int n) {
    const Textures* sets[] = {&exvatorbodytextureAray, &forkliftbodytextureAray, &loadertextur3Aray,
                              &CraneUperpartextureAray};
    const Textures* primary = sets[static_cast<int>(t)];
    if (n >= 0 && n < static_cast<int>(primary->size())) return true;
    Log().warn("customization: {} colour {} is not in its set of {} textures; refused", TypeName(t), n,
               primary->size());
    return false;
}

void vehiclecustomization::SetColor(VehicleType t, int n) {
    // A swatch outside the set would be sold and stored as a colour that cannot be shown.
    if (!InSet(t, n)) return;
    // Colour 0 is free, so it skips the ownership test and leaves BuytexNum unchanged. Any other
    // number is remembered for Buy, Grant or an advert request.
    if (n != 0) {
        BuytexNum = n;
        // Example: colour 2 is owned and chosen. Pressing 3, not owned, shows the buy button and
        // paints 3, but the chosen key still says 2, so closing the panel brings 2 back.
        if (PlayerPrefs::GetInt(OwnedKey(t, n)) == 1) {
            Hide(BuyButton(t));
            Show(PlayBtn);
            PlayerPrefs::SetInt(ChosenKey(t), n);
        } else {
            Show(BuyButton(t));
            Hide(PlayBtn);
        }
    } else {
        Hide(BuyButton(t));
        if (!CustomizeOpen()) Show(PlayBtn);
        PlayerPrefs::SetInt(ChosenKey(t), 0);
    }
    // A preview: an unowned colour shows until the stored one is applied again.
    ApplyTexture(t, n);
}

// Buys the colour last remembered in BuytexNum, so SetColor has to come first. With too few coins
// nothing is stored. No repaint is needed, as the preview already shows the colour.
void vehiclecustomization::Buy(VehicleType t) {
    const int coins = PlayerPrefs::GetInt(k::totalcoins);
    // Exactly enough coins buys the colour.
    if (coins < Textureprice) {
        Show(getcoinsmsg);
        Hide(BuyButton(t));
        return;
    }
    // With 500 coins and a price of 500 this stores 0. Balance, label and ownership all build on
    // the one value read at the top.
    PlayerPrefs::SetInt(k::totalcoins, coins - Textureprice);
    currentexNo = BuytexNum;
    SetText(Scoretext, std::to_string(coins - Textureprice));
    PlayerPrefs::SetInt(OwnedKey(t, BuytexNum), 1);
    // The bought colour also becomes the chosen one, so the repaint on closing keeps it.
    PlayerPrefs::SetInt(ChosenKey(t), BuytexNum);
    Show(purchasemsgshow);
    Hide(BuyButton(t));
    if (!CustomizeOpen()) Show(PlayBtn);
}

// Does what Buy does, without the price. It also repaints, because another swatch may have been
// previewed while the advert ran.
void vehiclecustomization::Grant(VehicleType t) {
    currentexNo = BuytexNum;
    PlayerPrefs::SetInt(OwnedKey(t, BuytexNum), 1);
    PlayerPrefs::SetInt(ChosenKey(t), BuytexNum);
    Show(purchasemsgshow);
    Hide(BuyButton(t));
    if (!CustomizeOpen()) Show(PlayBtn);
    ApplyStored(t);
}

void vehiclecustomization::SetexvatorColor(int n) {
    SetColor(VehicleType::Excavator, n);
}
void vehiclecustomization::SetforkliftColor(int n) {
    SetColor(VehicleType::Forklift, n);
}
void vehiclecustomization::SetloaderColor(int n) {
    SetColor(VehicleType::Loader, n);
}
void vehiclecustomization::SetcraneColor(int n) {
    SetColor(VehicleType::Crane, n);
}

void vehiclecustomization::BuyexcvtrTex() {
    Buy(VehicleType::Excavator);
}
void vehiclecustomization::BuyfokliftTex() {
    Buy(VehicleType::Forklift);
}
void vehiclecustomization::BuyLoaderTex() {
    Buy(VehicleType::Loader);
}
void vehiclecustomization::BuyCraneTex() {
    Buy(VehicleType::Crane);
}

// These numbers do not follow VehicleType: 1 is the excavator, 2 the forklift, 3 the crane and 4
// the loader. ColourRewardEarned decodes them the same way, so the two must change together.
void vehiclecustomization::CallingReward_colorPurchase(int type) {
    if (type < 1 || type > 4) {
        Log().warn("customization: no vehicle type {} for an advert colour", type);
        return;
    }
    x = type;
    // The advert manager shows a rewarded advert on its next frame; the colour waits for its reward.
    rewardTexture_ = BuytexNum;
    // Raised last, when type and colour number are already in place for the reward.
    PlayerPrefs::SetInt(k::RewardAdCallDB, 1);
}

void vehiclecustomization::ColourRewardEarned() {
    // Negative means no colour is waiting, so a reward earned for something else changes no paint.
    if (rewardTexture_ < 0) return;
    // Grant works on BuytexNum, which a later swatch may have changed. If the advert was asked for
    // colour 4 and the player then tried 6, this puts 4 back and 4 is granted.
    BuytexNum = rewardTexture_;
    // Cleared before the grant, so a second reward call gives nothing more.
    rewardTexture_ = -1;
    switch (x) {
        case 1:
            BuyexcvtrTex_Onreward();
            break;
        case 2:
            BuyfokliftTex_Onreward();
            break;
        case 3:
            // Type 3 is the crane and 4 the loader, the reverse of their order in VehicleType.
            BuyCraneTex_Onreward();
            break;
        case 4:
            BuyLoaderTex_Onreward();
            break;
        default:
            break;
    }
}

void vehiclecustomization::ColourRewardMissed() {
    // Drops the waiting colour; if it stayed, the next reward for some other request would grant
    // it.
    rewardTexture_ = -1;
}

void vehiclecustomization::BuyexcvtrTex_Onreward() {
    Grant(VehicleType::Excavator);
}
void vehiclecustomization::BuyfokliftTex_Onreward() {
    Grant(VehicleType::Forklift);
}
void vehiclecustomization::BuyLoaderTex_Onreward() {
    Grant(VehicleType::Loader);
}
void vehiclecustomization::BuyCraneTex_Onreward() {
    Grant(VehicleType::Crane);
}

void vehiclecustomization::checkexvtrtex() {
    ApplyStored(VehicleType::Excavator);
}
void vehiclecustomization::checkforklifttex() {
    ApplyStored(VehicleType::Forklift);
}
void vehiclecustomization::checkloadertex() {
    ApplyStored(VehicleType::Loader);
}
void vehiclecustomization::checkcranetex() {
    ApplyStored(VehicleType::Crane);
}

// Opens one reward colour for all four vehicle types at once. The slot counts from 0 and the
// notice from 1, and the notice must be slot + 1, because the menu lights highlight notice - 1.
void vehiclecustomization::UnlockRewardSlot(int slot, int notice) {
    const auto at = [slot](const SceneObjects& list) {
        // A list shorter than the slot yields an empty handle, so one type with fewer reward
        // buttons does not stop the others. Only the upper end is tested; the callers pass 0, 1
        // and 2.
        return slot < static_cast<int>(list.size()) ? list[static_cast<size_t>(slot)] : SceneObject();
    };
    for (SceneObjects* buttons :
         {&ExcTextureRewardbtn, &forkliftTextureRewardbtn, &loaderTextureRewardbtn, &CraneTextureRewardbtn})
        if (GameObject* b = at(*buttons).get())
            if (auto* button = b->GetComponent<Button>()) button->SetInteractable(true);
    for (SceneObjects* locks : {&ExcTextureRewardLockbtn, &forkliftTextureRewardLockbtn,
                                &loaderTextureRewardLockbtn, &CraneTextureRewardLockbtn})
        Hide(at(*locks));
    // Takes the player to the customization screen, so collecting a colour day changes the visible
    // panel. Menu() is used because Start may not have run yet.
    if (MenuScript* m = Menu()) m->CustomizationPanel();
    // The notice is read by the menu's scheduled customizeNotification and by each tab opened
    // afterwards. It stays stored until the customization screen is left with its back button.
    PlayerPrefs::SetInt(k::DailyReward, notice);
}

// Named by the day counted from 1: day 2 opens slot 0, day 3 slot 1 and day 5 slot 2, since the
// other days pay coins.
void vehiclecustomization::rewardDay2() {
    UnlockRewardSlot(0, 1);
}
void vehiclecustomization::rewardDay3() {
    UnlockRewardSlot(1, 2);
}
void vehiclecustomization::rewardDay5() {
    UnlockRewardSlot(2, 3);
}

void vehiclecustomization::ShowingPlayBTN_AfterBuyColorBtn() {
    if (!CustomizeOpen()) Show(PlayBtn);
}

void vehiclecustomization::dailyRewardlock() {
    Show(RewardlockPanel);
}

}  // namespace game

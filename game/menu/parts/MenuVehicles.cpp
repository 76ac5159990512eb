// The vehicle carousel, the customization screen and the daily reward.
#include "game/menu/MenuScript.h"

#include "game/core/Keys.h"
#include "game/core/Scenes.h"
#include "game/menu/CoinAddingAnimMenu.h"
#include "game/menu/FreeCoinsUI.h"
#include "game/menu/MenuCameraRotate.h"
#include "game/menu/parts/MenuParts.h"
#include "game/menu/vehiclecustomization.h"

namespace game {

using namespace engine;
namespace k = keys;
using namespace menu_parts;

// ---- vehicle carousel ---------------------------------------------------------------------------

MenuScript::SceneObjects* MenuScript::ChosenCarousel() {
    // The modes with a vehicle selection; their arrows browse the mode's display vehicles.
    const std::optional<Mode> m = ChosenMode();
    // The mode is tested first, since dereferencing an empty optional is undefined. Null tells the
    // arrow handlers to change nothing but still click.
    if (!m || !ModeOf(*m).vehicleCarousel) return nullptr;
    return &Carousel(TypeOf(ModeOf(*m).menuVehicle));
}

// Moves one vehicle on and stops at the last one without wrapping. In a list of four, counter 2
// goes to 3, and a further press hides and shows vehicle 3 again. The old vehicle must be hidden
// before the counter moves, or two would stand on display.
void MenuScript::Nextvehicle() {
    if (SceneObjects* c = ChosenCarousel()) {
        // VehicleSlctnBack and BackbtnfromCustomization read this later as the upper end of the
        // range they hide.
        lastvehicle = static_cast<int>(c->size()) - 1;
        SetVehicleShown(*c, vehiclecounter, false);
        if (vehiclecounter < lastvehicle) ++vehiclecounter;
        SetVehicleShown(*c, vehiclecounter, true);
    }
    buttonsound();
}

void MenuScript::Previousvehicle() {
    if (SceneObjects* c = ChosenCarousel()) {
        SetVehicleShown(*c, vehiclecounter, false);
        if (vehiclecounter > 0) {
            --vehiclecounter;
            // The address comparison recognises the excavator's list, and the flag leaves out a
            // mode that uses the list without being an excavator mode by SelectExcavator.
            if (c == &Excavatorslctn && SelectExcavator) Show(SelectVehicle);
        }
        SetVehicleShown(*c, vehiclecounter, true);
    }
    buttonsound();
}

std::pair<MenuScript::SceneObjects*, MenuScript::SceneObject> MenuScript::ChosenCarouselAndList() {
    const std::optional<Mode> m = ChosenMode();
    // Unlike ChosenCarousel this asks only for a menu vehicle, not for the vehicleCarousel flag,
    // so a mode whose arrows do nothing can still return to its level list. Callers test the
    // carousel pointer; the list may be an empty handle.
    if (!m || ModeOf(*m).menuVehicle == Vehicle::None) return {nullptr, {}};
    SceneObject* list = LevelListOf(*m);
    return {&Carousel(TypeOf(ModeOf(*m).menuVehicle)), list ? *list : SceneObject()};
}

void MenuScript::VehicleSlctnBack() {
    Hide(SelectVehicle);
    // Stops the follow script, which would otherwise keep steering the camera after the selection
    // closes.
    if (GameObject* cam = MainCamera.get())
        if (auto* f = cam->GetComponent<SmoothFollow>()) f->SetEnabled(false);
    for (const SceneObject* l : {&ExcavatorText, &ForkliftText, &Loadertxt, &CraneText}) Hide(*l);
    Hide(Backbtn);

    auto [carousel, list] = ChosenCarouselAndList();
    // Puts the stored paint back before the level list returns, so an unbought preview does not
    // stay on the vehicle.
    ApplyChosenTexture();
    if (carousel) {
        Show(list);
        // Once Nextvehicle has run, lastvehicle is the list's last index and the loop covers the
        // whole list. If only the back arrow was used since the last reset, it is still 0, and so
        // is the counter.
        for (int i = 0; i <= lastvehicle; ++i) SetVehicleShown(*carousel, i, false);
    }
    // Reset only after the loop, which still needs lastvehicle.
    vehiclecounter = 0;
    lastvehicle = 0;
    buttonsound();
}

// ---- daily reward -------------------------------------------------------------------------------

void MenuScript::RewadDay(int day) {
    // Coins of each day; the colour days grant through the colour shop.
    constexpr int kDayCoins[] = {1500, 0, 0, 4100, 0, 6200, 7500};
    // Guards the array read below; the days are counted from 0 to 6.
    if (day < 0 || day > 6) {
        Log().warn("menu: no daily reward for day index {}", day);
        return;
    }
    FreeCoinsUI* ui = FCU.get();
    // Has to come before ShowCountdown further down, or the new countdown would be hidden again.
    if (ui) ui->HideCountdowns();
    // A zero in the table marks a colour day. Day 3 with 1000 coins stores 5100, while day 1
    // grants no coins and goes to the shop.
    if (kDayCoins[day] > 0) {
        const int coins = PlayerPrefs::GetInt(k::totalcoins) + kDayCoins[day];
        PlayerPrefs::SetInt(k::totalcoins, coins);
        SetText(Coinstxt, std::to_string(coins));
        if (ui) engine::SetEnabled(ui->CoinsCountUp, true);
    } else if (vehiclecustomization* shop = Vcustomizationscript.get()) {
        // The index counts from 0 and the method names from 1, so index 1 calls rewardDay2 and
        // index 4 calls rewardDay5.
        if (day == 1) shop->rewardDay2();
        if (day == 2) shop->rewardDay3();
        if (day == 4) shop->rewardDay5();
    }
    if (ui) {
        ui->GetFreeCoinsRewards();
        // The last day has no following countdown.
        if (day < 6) ui->ShowCountdown(day + 1);
    }
    // Stores the index after the collected one, also when there is no free-coins panel.
    PlayerPrefs::SetInt(k::RewardDay, day + 1);
    if (ui) {
        ui->ShowCollected(day);
        Hide(ui->NotificatoionVec);
    }
}

// ---- customization ------------------------------------------------------------------------------

void MenuScript::HideBuyButtons() {
    // SetColor shows a buy button for an unowned colour; hiding all four here keeps one from
    // lingering over another vehicle's tab or after the screen closes.
    if (vehiclecustomization* shop = Vcustomizationscript.get())
        for (auto t :
             {vehiclecustomization::VehicleType::Excavator, vehiclecustomization::VehicleType::Forklift,
              vehiclecustomization::VehicleType::Loader, vehiclecustomization::VehicleType::Crane})
            Hide(shop->BuyButton(t));
}

void MenuScript::CustomizationPanel() {
    Show(SelectVehicle);
    Hide(Mainmenu);
    Hide(Playbtn);
    Show(BackbtnCustomization);
    // The screen opens on the excavator. The same counter indexes all four carousels, so the other
    // types are hidden at that position.
    SetVehicleShown(Excavatorslctn, vehiclecounter, true);
    for (VehicleType t : {VehicleType::Forklift, VehicleType::Loader, VehicleType::Crane})
        SetVehicleShown(Carousel(t), vehiclecounter, false);
    ShowCustomizationPanel(excavatorcustomization);
    Show(ExcavatorText);
    for (const SceneObject* l : {&ForkliftText, &Loadertxt, &CraneText}) Hide(*l);
    HideBuyButtons();
    EnableCamera(true, true);
    Show(CustomizationVehiclePanel);
    buttonsound();
    // The shop reads this through CustomizeOpen and then leaves its play button alone after a
    // purchase or grant.
    Customize = 1;
    // Scheduled and not called directly, because UnlockRewardSlot stores the new notice only after
    // this method returns. A direct call would read the previous one.
    Invoke(&MenuScript::customizeNotification, 0.0f);
}

void MenuScript::customizeNotification() {
    vehiclecustomization* shop = Vcustomizationscript.get();
    if (!shop) return;
    const int notice = PlayerPrefs::GetInt(k::DailyReward);
    // A notice of 0 hides the four signs and 1 to 3 shows them; any other number leaves them as
    // they are.
    if (notice < 0 || notice > 3) return;
    for (auto t : {vehiclecustomization::VehicleType::Excavator, vehiclecustomization::VehicleType::Forklift,
                   vehiclecustomization::VehicleType::Loader, vehiclecustomization::VehicleType::Crane})
        SetActive(shop->NoticeSign(t), notice != 0);
}

void MenuScript::ShowCustomizationTab(VehicleType type) {
    const VehicleType all[] = {VehicleType::Excavator, VehicleType::Forklift, VehicleType::Loader,
                               VehicleType::Crane};
    // Panels and labels are indexed by the enum's number, so both arrays must keep the order
    // excavator, forklift, loader, crane.
    const SceneObject* panels[] = {&excavatorcustomization, &forkliftcustomization, &loadercustomization,
                                   &cranecustomization};
    const SceneObject* labels[] = {&ExcavatorText, &ForkliftText, &Loadertxt, &CraneText};
    for (VehicleType t : all) {
        SetVehicleShown(Carousel(t), vehiclecounter, t == type);
        SetActive(*labels[static_cast<int>(t)], t == type);
    }
    ShowCustomizationPanel(*panels[static_cast<int>(type)]);
    HideBuyButtons();

    // While the tutorial setting is 1, switching tabs clears its hands and dialogues. The
    // excavator tab then shows the next hand and schedules customTutOff four seconds later.
    if (PlayerPrefs::GetInt(k::CustomizationtutPanel) == 1) {
        for (const SceneObject* o : {&Lifterhand, &LoaderHand, &Cranhand, &ExcDialogue, &LifterDialogue,
                                     &CraneDialogue, &LoaderDialogue})
            Hide(*o);
        if (type == VehicleType::Excavator) {
            Show(buyExcTexturehand);
            Invoke(&MenuScript::customTutOff, 4.0f);
        }
        // Leaves the forklift's notice sign and highlight untouched during the tutorial.
        if (type == VehicleType::Forklift) return;
    }
    const int notice = PlayerPrefs::GetInt(k::DailyReward);
    if (notice < 1 || notice > 3) return;
    if (vehiclecustomization* shop = Vcustomizationscript.get()) {
        // The menu and the shop each have their own VehicleType, and this cast goes by number, so
        // the two enums must list the types in the same order.
        const auto shopType = static_cast<vehiclecustomization::VehicleType>(static_cast<int>(type));
        Hide(shop->NoticeSign(shopType));
        // Notices count from 1 and highlights from 0: notice 2, stored by rewardDay3, lights entry
        // 1, the same slot that reward unlocked.
        Show(SceneObject(At(shop->Highlights(shopType), notice - 1)));
    }
}

void MenuScript::ExcavatorCustomization() {
    ShowCustomizationTab(VehicleType::Excavator);
}
void MenuScript::ForkliftCustomization() {
    ShowCustomizationTab(VehicleType::Forklift);
}
void MenuScript::LoaderCustomization() {
    ShowCustomizationTab(VehicleType::Loader);
}
void MenuScript::CraneCustomization() {
    ShowCustomizationTab(VehicleType::Crane);
}

void MenuScript::BackbtnfromCustomization() {
    Hide(SelectVehicle);
    Hide(CustomizationVehiclePanel);
    Show(Mainmenu);
    HideBuyButtons();
    if (GameObject* cam = MainCamera.get())
        if (auto* f = cam->GetComponent<SmoothFollow>()) f->SetEnabled(false);
    for (const SceneObject* l : {&ExcavatorText, &ForkliftText, &Loadertxt, &CraneText}) Hide(*l);
    for (VehicleType t :
         {VehicleType::Excavator, VehicleType::Forklift, VehicleType::Loader, VehicleType::Crane})
        SetVehicleShown(Carousel(t), vehiclecounter, false);

    // Fetched before the counters are reset below, as the hiding loop still depends on
    // lastvehicle.
    auto [carousel, list] = ChosenCarouselAndList();
    // Previews end here: every type shows its stored paint again.
    if (vehiclecustomization* shop = Vcustomizationscript.get()) shop->ApplyStoredTextures();
    if (carousel) {
        Show(list);
        for (int i = 0; i <= lastvehicle; ++i) SetVehicleShown(*carousel, i, false);
    }
    // Ends the daily notice, so later tab changes light no highlight until another colour day is
    // collected.
    PlayerPrefs::SetInt(k::DailyReward, 0);
    vehiclecounter = 0;
    lastvehicle = 0;
    buttonsound();
    Hide(BackbtnCustomization);
}

// Repaints only the chosen mode's vehicle type and does nothing without a mode. Where a preview
// may have touched another type, ApplyStoredTextures is the one to use.
void MenuScript::ApplyChosenTexture() {
    vehiclecustomization* shop = Vcustomizationscript.get();
    const std::optional<Mode> m = ChosenMode();
    if (!shop || !m) return;
    switch (ModeOf(*m).menuVehicle) {
        case Vehicle::Excavator:
            shop->checkexvtrtex();
            break;
        case Vehicle::Forklift:
            shop->checkforklifttex();
            break;
        case Vehicle::Loader:
            shop->checkloadertex();
            break;
        case Vehicle::Crane:
            shop->checkcranetex();
            break;
        default:
            break;
    }
}

void MenuScript::checktexturefrom_menu() {
    // A preview may have painted any type, also with no mode chosen (the screen opened from the
    // main menu), so every type gets its stored paint back, not only the chosen mode's.
    if (vehiclecustomization* shop = Vcustomizationscript.get()) shop->ApplyStoredTextures();
}

}  // namespace game

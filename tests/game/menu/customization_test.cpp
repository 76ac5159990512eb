// The colour shop and the customization screen on the real menu scene: previews, buying with
// coins, advert grants, the reward colours, paint that reaches the gameplay scene, and colour
// numbers outside a vehicle's texture set.
#include <gtest/gtest.h>

#include "engine/Script.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiActions.h"
#include "game/core/Keys.h"
#include "game/menu/MenuScript.h"
#include "game/menu/vehiclecustomization.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

using namespace engine;
namespace k = keys;
using VehicleType = vehiclecustomization::VehicleType;

constexpr std::string_view kPlay = "/Canvas/SelectVehicle/Play";
// Price of one colour in coins. The expected balances are computed from it, so it has to match the
// price the shop charges.
constexpr int kPrice = 1000;

// One visit to the menu's shop. Building it makes its world current, so a test can store
// preferences before Load and have the menu see them as it starts. Loops build a new one for each
// case and count on empty preferences: the refused-number test stores a bad number, and its next
// pass expects 0 again.
struct ShopMenu {
    World world;
    MenuScript* menu = nullptr;
    vehiclecustomization* shop = nullptr;

    ShopMenu() { world.MakeCurrent(); }
    // Loads the real menu scene and steps once so that its scripts start before they are looked
    // up. A failed ASSERT leaves just this function, which is also why it returns void.
    void Load() {
        SceneLoadResult r = world.GetSystem<SceneSystem>().LoadNow("MainMenu");
        ASSERT_TRUE(r.ok) << r.ErrorText();
        world.Step();
        menu = MenuScript::instance.get();
        // A missing menu gives a null shop, so the single check below covers both pointers.
        shop = menu ? menu->Vcustomizationscript.get() : nullptr;
        ASSERT_NE(shop, nullptr);
    }
    // A wrong path is reported as a failure rather than read as hidden, so a typing error cannot
    // satisfy EXPECT_FALSE. activeInHierarchy also needs every parent to be active: colours inside
    // a closed panel count as not shown.
    bool Shown(std::string_view path) {
        GameObject* go = world.FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go && go->activeInHierarchy();
    }
    // Presses through the engine's click, so a button that refuses the press fails the test
    // instead of having its handler called directly.
    void Click(std::string_view path) {
        GameObject* go = world.FindByPath(path);
        ASSERT_TRUE(go && engine::Click(go->GetComponent<Button>()).ok) << path;
    }
    // Reads the shared material by its asset name. Comparing the result with Tex by pointer works
    // because the asset database gives the same object for the same name.
    Texture* Paint(std::string_view material) {
        return world.GetSystem<AssetDatabase>().Load<Material>(material)->mainTexture.get();
    }
    Texture* Tex(std::string_view name) { return world.GetSystem<AssetDatabase>().Load<Texture>(name); }
    int Get(std::string_view key) { return PlayerPrefs::GetInt(key); }
};

// The screen starts on the excavator, and choosing the crane tab has to swap three things
// together: the colour list, the showroom vehicle and the caption.
TEST(CustomizationTest, ScreenOpensOnTheExcavatorWithTheBalanceAndNoPlay) {
    ShopMenu m;
    m.Load();
    m.Click("/Canvas/Mainmenu/Customize");
    EXPECT_EQ(m.menu->Customize, 1);
    EXPECT_TRUE(m.Shown("/Canvas/CustomizationVehiclePanel"));
    EXPECT_TRUE(m.Shown("/Canvas/SelectVehicle/ExcavatorColours"));
    EXPECT_FALSE(m.Shown("/Canvas/SelectVehicle/ForkliftColours"));
    EXPECT_TRUE(m.Shown("/Showroom/Excavators/Excavator1"));
    // Play stays hidden because this screen was opened for painting and no level has been chosen
    // to start.
    EXPECT_FALSE(m.Shown(kPlay));
    EXPECT_FALSE(m.Shown("/Canvas/Mainmenu"));
    EXPECT_TRUE(m.Shown("/Canvas/SelectVehicle/BackFromCustomization"));

    m.Click("/Canvas/CustomizationVehiclePanel/Tabs/Crane");
    EXPECT_TRUE(m.Shown("/Canvas/SelectVehicle/CraneColours"));
    EXPECT_FALSE(m.Shown("/Canvas/SelectVehicle/ExcavatorColours"));
    EXPECT_TRUE(m.Shown("/Showroom/Cranes/Crane1"));
    EXPECT_FALSE(m.Shown("/Showroom/Excavators/Excavator1"));
    EXPECT_TRUE(m.Shown("/Canvas/SelectVehicle/CraneText"));
}

// The balance must be strictly greater than the price.
TEST(CustomizationTest, BuyingNeedsAtLeastThePrice) {
    struct Case {
        int balance;
        bool bought;
    };
    // The limit is inclusive: 999 coins buy nothing and stay 999, 1000 buy the colour and leave 0,
    // 1001 leave 1 and 5000 leave 4000.
    for (const Case c :
         {Case{kPrice - 1, false}, Case{kPrice, true}, Case{kPrice + 1, true}, Case{5000, true}}) {
        SCOPED_TRACE(c.balance);
        ShopMenu m;
        // Marks the first start as done. Without it the menu would grant its starting 500 coins
        // and the case's balance would not be the one tested.
        PlayerPrefs::SetInt(k::FirsttimeCOINS, 1);
        PlayerPrefs::SetInt(k::totalcoins, c.balance);
        m.Load();
        m.menu->CustomizationPanel();
        m.menu->ForkliftCustomization();
        m.Click("/Canvas/SelectVehicle/ForkliftColours/Colour2");
        ASSERT_TRUE(m.Shown("/Canvas/SelectVehicle/ForkliftColours/Buy"));
        m.Click("/Canvas/SelectVehicle/ForkliftColours/Buy/Coins");
        EXPECT_EQ(m.Get(k::totalcoins), c.bought ? c.balance - kPrice : c.balance);
        // A purchase writes two keys: a flag that this colour is owned, and the number of the
        // colour in use. A refused purchase leaves both at 0.
        EXPECT_EQ(m.Get(k::forklifttex(2)), c.bought ? 1 : 0);
        EXPECT_EQ(m.Get(k::checkbuytexforlift), c.bought ? 2 : 0);
        EXPECT_EQ(m.Shown("/Canvas/CustomizationVehiclePanel/Bought"), c.bought);
        EXPECT_EQ(m.Shown("/Canvas/CustomizationVehiclePanel/NotEnoughCoins"), !c.bought);
        // The buy panel closes in both outcomes; the Bought or NotEnoughCoins message takes its
        // place.
        EXPECT_FALSE(m.Shown("/Canvas/SelectVehicle/ForkliftColours/Buy"));
        if (c.bought) {
            EXPECT_EQ(m.shop->Scoretext->text, std::to_string(c.balance - kPrice));
            EXPECT_EQ(m.shop->currentexNo, 2);
        }
    }
}

// Owning a colour and using it are separate keys. Colour 3 has both, while colour 5 is merely
// looked at, so it may change the material but not the stored choice.
TEST(CustomizationTest, AnUnownedColourPreviewsAndBackRestoresTheOwnedPaint) {
    ShopMenu m;
    PlayerPrefs::SetInt(k::excvtrtex(3), 1);
    PlayerPrefs::SetInt(k::checkbuytexexvtr, 3);
    m.Load();
    // Applies the stored choice to the material, which gives a known paint before the preview
    // replaces it.
    m.menu->checktexturefrom_menu();
    EXPECT_EQ(m.Paint("excavator_paint"), m.Tex("paint_3"));

    m.Click("/Canvas/Mainmenu/Customize");
    m.Click("/Canvas/SelectVehicle/ExcavatorColours/Colour5");
    EXPECT_EQ(m.Paint("excavator_paint"), m.Tex("paint_5"));  // the preview
    EXPECT_EQ(m.Get(k::checkbuytexexvtr), 3);
    EXPECT_FALSE(m.Shown(kPlay));
    EXPECT_TRUE(m.Shown("/Canvas/SelectVehicle/ExcavatorColours/Buy"));
    // The paint goes into the detail map as well as the main texture; setting just one of them
    // would leave the old colour partly visible.
    EXPECT_EQ(
        m.world.GetSystem<AssetDatabase>().Load<Material>("excavator_paint")->GetTexture("_DetailAlbedoMap"),
        m.Tex("paint_5"));

    // Leaving puts the stored colour 3 back on the material. The material is shared, so a preview
    // left on it would show wherever that paint is used.
    m.Click("/Canvas/SelectVehicle/BackFromCustomization");
    EXPECT_EQ(m.Paint("excavator_paint"), m.Tex("paint_3"));
    EXPECT_TRUE(m.Shown("/Canvas/Mainmenu"));
    EXPECT_FALSE(m.Shown("/Canvas/SelectVehicle"));
    EXPECT_FALSE(m.Shown("/Canvas/CustomizationVehiclePanel"));
}

TEST(CustomizationTest, FactoryPaintIsAlwaysOwnedAndAnOwnedColourShowsPlay) {
    ShopMenu m;
    PlayerPrefs::SetInt(k::loadertex(4), 1);
    m.Load();
    m.menu->LoaderLevel(1);  // the vehicle selection of a level, not the customization screen
    // An owned colour is stored as the choice as soon as it is picked, with no purchase step
    // between.
    m.shop->SetloaderColor(4);
    EXPECT_EQ(m.Get(k::checkbuytexloder), 4);
    EXPECT_TRUE(m.Shown(kPlay));
    EXPECT_EQ(m.Paint("loader_paint"), m.Tex("paint_4"));
    // No ownership key was stored for colour 0, yet it is accepted and Play stays visible. Its
    // texture has a name of its own for the loader, while colour 4 uses the paint_4 that the
    // excavator and crane tests also expect.
    m.shop->SetloaderColor(0);
    EXPECT_EQ(m.Get(k::checkbuytexloder), 0);
    EXPECT_TRUE(m.Shown(kPlay));
    EXPECT_EQ(m.Paint("loader_paint"), m.Tex("paint_loader_0"));
}

TEST(CustomizationTest, TheAdvertButtonAsksForAnAdvertAndOnlyItsRewardGrantsTheColour) {
    ShopMenu m;
    m.Load();
    m.menu->CustomizationPanel();
    m.menu->CraneCustomization();
    m.Click("/Canvas/SelectVehicle/CraneColours/Colour4");
    m.Click("/Canvas/SelectVehicle/CraneColours/Buy/Advert");
    EXPECT_EQ(m.shop->x, 3);
    // Pressing the advert button just raises a request; the colour stays unowned until the reward
    // arrives.
    EXPECT_EQ(m.Get(k::RewardAdCallDB), 1);
    EXPECT_EQ(m.Get(k::cranetex(4)), 0);
    // No advert played: nothing is granted, not even by a later reward.
    m.shop->ColourRewardMissed();
    // The missed advert has dropped the pending colour, so this later reward finds nothing to
    // grant. The colour has to be asked for again below.
    m.shop->ColourRewardEarned();
    EXPECT_EQ(m.Get(k::cranetex(4)), 0);
    EXPECT_EQ(m.Get(k::checkbuytexcrane), 0);

    m.Click("/Canvas/SelectVehicle/CraneColours/Buy/Advert");
    m.shop->ColourRewardEarned();
    EXPECT_EQ(m.Get(k::cranetex(4)), 1);
    EXPECT_EQ(m.Get(k::checkbuytexcrane), 4);
    // The balance is still the 500 coins of the first start, so an advert grant costs nothing.
    EXPECT_EQ(m.Get(k::totalcoins), 500);
    EXPECT_EQ(m.Paint("crane_paint"), m.Tex("paint_4"));
    EXPECT_TRUE(m.Shown("/Canvas/CustomizationVehiclePanel/Bought"));
    EXPECT_FALSE(m.Shown(kPlay));  // still on the customization screen
}

TEST(CustomizationTest, ColourNumbersOutsideTheTextureSetAreRefused) {
    // The set has 9 textures, numbered 0 to 8. So 9 is the first number past the end, 42 is far
    // outside and -1 lies below the start.
    for (int n : {9, 42, -1}) {
        SCOPED_TRACE(n);
        ShopMenu m;
        // Starts capturing before the shop is used, so the warning from the refused colour is
        // recorded.
        LogCapture log;
        m.Load();
        // Puts a known preview on the material first; the refused number then has to leave paint_2
        // as it is, not fall back to another colour.
        m.shop->SetexvatorColor(2);
        m.shop->SetexvatorColor(n);
        EXPECT_EQ(m.Paint("excavator_paint"), m.Tex("paint_2"));
        EXPECT_TRUE(log.contains("not in its set of 9 textures", spdlog::level::warn));
        EXPECT_EQ(m.Get(k::checkbuytexexvtr), 0);
        EXPECT_FALSE(m.Shown("/Canvas/SelectVehicle/ExcavatorColours/Buy"));
        // A stored number from elsewhere is refused the same way.
        PlayerPrefs::SetInt(k::checkbuytexexvtr, n);
        // Checks the two other ways in: applying a texture directly reports false, and the check
        // that reads the stored number leaves the paint unchanged.
        EXPECT_FALSE(m.shop->ApplyTexture(VehicleType::Excavator, n));
        m.shop->checkexvtrtex();
        EXPECT_EQ(m.Paint("excavator_paint"), m.Tex("paint_2"));
    }
}

TEST(CustomizationTest, DayFiveWithTheCraneTabShowsTheCranesThirdHighlight) {
    ShopMenu m;
    // Days count from 0, so the value 4 stands for the fifth day. Claiming it stores 3 in
    // DailyReward, which the colour lists read to decide what to unlock.
    PlayerPrefs::SetInt(k::RewardDay, 4);
    PlayerPrefs::SetInt(k::PlayerRewardReload, 1);
    m.Load();
    m.menu->RewadDay(4);
    EXPECT_EQ(m.Get(k::DailyReward), 3);
    m.world.Step();  // the notice signs come a frame later
    EXPECT_TRUE(m.Shown("/Canvas/CustomizationVehiclePanel/Tabs/Crane/Notice"));
    EXPECT_TRUE(m.Shown("/Canvas/CustomizationVehiclePanel/Tabs/Excavator/Notice"));
    // Opening a tab clears that tab's own notice. In the crane list the reward unlocks colour 8
    // and highlights it, while colour 6 stays locked.
    m.Click("/Canvas/CustomizationVehiclePanel/Tabs/Crane");
    EXPECT_FALSE(m.Shown("/Canvas/CustomizationVehiclePanel/Tabs/Crane/Notice"));
    EXPECT_TRUE(m.Shown("/Canvas/SelectVehicle/CraneColours/Colour8/Highlight"));
    EXPECT_FALSE(m.Shown("/Canvas/SelectVehicle/CraneColours/Colour8/Lock"));
    EXPECT_TRUE(m.Shown("/Canvas/SelectVehicle/CraneColours/Colour6/Lock"));

    // The unlocked colour is free; leaving clears the notice for good.
    m.Click("/Canvas/SelectVehicle/CraneColours/Colour8");
    EXPECT_EQ(m.Get(k::cranetex(8)), 1);
    EXPECT_EQ(m.Get(k::checkbuytexcrane), 8);
    // Going back resets DailyReward to 0. The extra step after reopening matters because the signs
    // appear a frame late; without it their absence would prove nothing.
    m.menu->BackbtnfromCustomization();
    EXPECT_EQ(m.Get(k::DailyReward), 0);
    m.menu->CustomizationPanel();
    m.world.Step();
    EXPECT_FALSE(m.Shown("/Canvas/CustomizationVehiclePanel/Tabs/Crane/Notice"));
}

// The lock is a button of its own on top of the colour. Pressing it explains the lock and leaves
// the colour unowned.
TEST(CustomizationTest, ALockedRewardColourShowsTheLockMessage) {
    ShopMenu m;
    m.Load();
    m.menu->CustomizationPanel();
    m.Click("/Canvas/SelectVehicle/ExcavatorColours/Colour7/Lock");
    EXPECT_TRUE(m.Shown("/Canvas/CustomizationVehiclePanel/RewardLocked"));
    EXPECT_EQ(m.Get(k::excvtrtex(7)), 0);
}

TEST(CustomizationTest, TheChosenPaintReachesTheVehicleOfTheGameplayScene) {
    ShopMenu m;
    PlayerPrefs::SetInt(k::excvtrtex(6), 1);
    PlayerPrefs::SetInt(k::checkbuytexexvtr, 6);
    m.Load();
    // Argument 0 opens the automatic excavator's list; the menu tests use 1 for the manual one.
    // The level call then opens the vehicle selection.
    m.menu->ExcavatorMode(0);
    m.menu->excavatorLevel(1);
    // Colour 6 is owned and stored, colour 2 is not. Play has to drop the preview, so the gameplay
    // scene is expected to show paint_6.
    m.shop->SetexvatorColor(2);  // a preview of an unowned colour, then Play
    m.menu->PlayBtn();
    // 360 frames are six seconds at 60 frames a second, which covers the five-second wait before
    // the gameplay scene loads.
    m.world.RunFrames(6 * 60);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "Gameplay");

    Material* paint = m.world.GetSystem<AssetDatabase>().Load<Material>("excavator_paint");
    int painted = 0;
    // Counts the renderers under the vehicles that use this very material. Without at least one
    // match, a correct texture on the material would say nothing about the vehicle on screen.
    for (VehicleController* v : m.world.FindObjectsOfType<VehicleController>())
        for (MeshRenderer* r : v->GetComponentsInChildren<MeshRenderer>())
            if (r->sharedMaterial.get() == paint) ++painted;
    EXPECT_GT(painted, 0) << "the player's excavator uses the shared excavator paint";
    EXPECT_EQ(paint->mainTexture.get(), m.Tex("paint_6"))
        << (paint->mainTexture ? paint->mainTexture->name() : std::string("none"));
}

}  // namespace
}  // namespace game

// The seven-day reward on the real menu scene with a pinned clock: collecting, the 24-hour wait
// across restarts, each day's reward, the countdown text and stored dates that do not read.
#include <gtest/gtest.h>

#include "engine/Script.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiActions.h"
#include "game/core/Keys.h"
#include "game/menu/FreeCoinsScript.h"
#include "game/menu/FreeCoinsUI.h"
#include "game/menu/MenuScript.h"

namespace game {
namespace {

using namespace engine;
using namespace std::chrono_literals;
namespace k = keys;

// Runs the daily reward on the menu scene with a clock set by hand, so that hours pass in one
// call. Progress lives in PlayerPrefs: RewardDay is the last day collected and SavedDate the
// moment the next one opens. Collecting pays the reward, raises RewardDay and stores a date 24
// hours ahead, which the menu compares with the clock. Tests therefore move the clock first and
// then run frames or load the scene again before they look at the panel.
constexpr std::string_view kDays = "/Canvas/FreeCoinsPanel/Days/Day";

// A moment in December 2026. The result is dereferenced unchecked, so the arguments must form a
// real date.
DateTime At(int day, int hour, int minute = 0, int second = 0) {
    return *MakeDateTime(2026, 12, day, hour, minute, second);
}

struct RewardMenu {
    World world;

    // The clock is set here, before Load, because the reward script compares it with the stored
    // date as soon as the menu starts.
    explicit RewardMenu(DateTime now = At(24, 9)) {
        world.MakeCurrent();
        world.services().clock->Set(now);
    }
    // Can be called twice on one world: the scene is then built anew while the store and the clock
    // carry on, which is how a restart is played.
    void Load() {
        SceneLoadResult r = world.GetSystem<SceneSystem>().LoadNow("MainMenu");
        ASSERT_TRUE(r.ok) << r.ErrorText();
        world.Step();
        world.Step();
    }
    void Advance(std::chrono::seconds s) { world.services().clock->Advance(s); }
    int Get(std::string_view key) { return PlayerPrefs::GetInt(key); }
    // Builds the path from the day number and the part, so (2, "Countdown") gives
    // /Canvas/FreeCoinsPanel/Days/Day2/Countdown.
    GameObject* Day(int d, std::string_view part) {
        GameObject* go = world.FindByPath(std::string(kDays) + std::to_string(d) + "/" + std::string(part));
        EXPECT_NE(go, nullptr) << d << part;
        return go;
    }
    // A day is open only with its Collect button on and its Waiting sign off. Both are read with
    // activeSelf, so the answer holds while the panel itself is still closed.
    bool Collectable(int d) { return Day(d, "Collect")->activeSelf() && !Day(d, "Waiting")->activeSelf(); }
    Text* Countdown(int d) { return Day(d, "Countdown")->GetComponent<Text>(); }
    bool Badge() { return world.FindByPath("/Canvas/Mainmenu/FreeCoins/Badge")->activeSelf(); }
    void OpenPanel() { ASSERT_TRUE(ClickByLabel(world, "Free Coins").ok); }
    void Collect(int d) {
        GameObject* b = Day(d, "Collect");
        ASSERT_TRUE(b && engine::Click(b->GetComponent<Button>()).ok) << "day " << d;
    }
};

TEST(FreeCoinsTest, FirstStartOffersDayOneAndCollectingStartsTheWait) {
    RewardMenu m;
    m.Load();
    EXPECT_TRUE(m.Collectable(1));
    for (int d = 2; d <= 7; ++d) EXPECT_FALSE(m.Collectable(d)) << d;

    m.OpenPanel();
    m.Collect(1);
    // 500 coins come from the first start and 1500 from day one.
    EXPECT_EQ(m.Get(k::totalcoins), 500 + 1500);
    EXPECT_EQ(m.Get(k::RewardDay), 1);
    EXPECT_EQ(m.Get(k::PlayerRewardReload), 1);
    // Collected on the 24th at 09:00, so the next day opens exactly 24 hours later.
    EXPECT_EQ(PlayerPrefs::GetString(k::SavedDate), "2026-12-25 09:00:00");
    EXPECT_EQ(MenuScript::instance->Coinstxt->text, "2000");
    EXPECT_FALSE(m.Collectable(1));
    EXPECT_TRUE(m.Day(1, "Waiting")->activeSelf());
    EXPECT_TRUE(m.Countdown(2)->enabled());

    m.Advance(1s);
    // The countdown text is refreshed as frames run, not when the clock moves; 61 frames are
    // enough for one refresh.
    m.world.RunFrames(61);
    EXPECT_EQ(m.Countdown(2)->text, "23:59:59");
}

TEST(FreeCoinsTest, RestartTenHoursLaterShowsDayOneCollectedAndDayTwoCountingDown) {
    RewardMenu m;
    m.Load();
    m.OpenPanel();
    m.Collect(1);

    m.Advance(10h);
    m.Load();  // the menu scene again: a new start on the same store
    EXPECT_FALSE(m.Collectable(1));
    EXPECT_TRUE(m.Day(1, "Waiting")->activeSelf());
    EXPECT_FALSE(m.Collectable(2));
    EXPECT_TRUE(m.Countdown(2)->enabled());
    // 24 hours less the 10 that passed. The text is right directly after loading, before any
    // refresh is due.
    EXPECT_EQ(m.Countdown(2)->text, "14:0:0");
    m.Advance(65s);
    m.world.RunFrames(61);
    // 14:00:00 less 65 seconds is 13:58:55.
    EXPECT_EQ(m.Countdown(2)->text, "13:58:55");
    EXPECT_FALSE(m.Badge());
}

TEST(FreeCoinsTest, TheNextDayOpensWhenTheWaitEndsWhileTheMenuIsOpen) {
    RewardMenu m;
    m.Load();
    m.OpenPanel();
    m.Collect(1);
    // Stops one second short of the end, to show that the day does not open early.
    m.Advance(24h - 1s);
    m.world.RunFrames(61);
    EXPECT_FALSE(m.Collectable(2));
    EXPECT_EQ(m.Countdown(2)->text, "0:0:1");
    m.Advance(1s);
    // The menu stays loaded here, so the running countdown itself has to notice the end of the
    // wait and open day two.
    m.world.RunFrames(121);
    EXPECT_TRUE(m.Collectable(2));
    EXPECT_TRUE(m.Badge());
    EXPECT_FALSE(FindObjectOfType<FreeCoinsScript>()->RewardBool);
}

// Each day as the seventh-day path reaches it: the store says which day is next, the wait is over.
struct DayCase {
    int day;
    int coins;        ///< coins added
    int dailyReward;  ///< colour notice written, 0 for coin days
};

TEST(FreeCoinsTest, EachDayGrantsItsReward) {
    // Days 2, 3 and 5 pay no coins but write notices 1, 2 and 3; the other four pay coins and
    // write no notice.
    const DayCase cases[] = {{1, 1500, 0}, {2, 0, 1},    {3, 0, 2},   {4, 4100, 0},
                             {5, 0, 3},    {6, 6200, 0}, {7, 7500, 0}};
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.day);
        RewardMenu m;
        // Keeps the first start from replacing the 100 coins stored on the next line.
        PlayerPrefs::SetInt(k::FirsttimeCOINS, 1);
        PlayerPrefs::SetInt(k::totalcoins, 100);
        PlayerPrefs::SetInt(k::RewardDay, c.day - 1);
        // Collecting day one sets this key, so a store that is still waiting for day one must not
        // have it.
        if (c.day > 1) PlayerPrefs::SetInt(k::PlayerRewardReload, 1);
        PlayerPrefs::SetString(k::SavedDate, "2026-12-24 08:00:00");  // an hour ago
        m.Load();
        ASSERT_TRUE(m.Collectable(c.day));
        // The badge appears for day two onwards; day one is offered without it.
        EXPECT_EQ(m.Badge(), c.day > 1);
        for (int earlier = 1; earlier < c.day; ++earlier) EXPECT_FALSE(m.Collectable(earlier)) << earlier;
        m.OpenPanel();
        m.Collect(c.day);
        EXPECT_EQ(m.Get(k::totalcoins), 100 + c.coins);
        EXPECT_EQ(m.Get(k::DailyReward), c.dailyReward);
        EXPECT_EQ(m.Get(k::RewardDay), c.day);
        // A colour day leads straight to the customization screen, where the new colour can be
        // used; a coin day stays where it is.
        EXPECT_EQ(m.world.FindByPath("/Canvas/CustomizationVehiclePanel")->activeSelf(), c.dailyReward != 0);
        EXPECT_FALSE(m.Badge());
        // Day 7 is the last, so there is no next day whose countdown could start.
        if (c.day < 7) {
            EXPECT_TRUE(m.Countdown(c.day + 1)->enabled());
        }
    }
}

TEST(FreeCoinsTest, DayTwoUnlocksTheFirstRewardColourOfEveryVehicle) {
    RewardMenu m;
    PlayerPrefs::SetInt(k::RewardDay, 1);
    PlayerPrefs::SetInt(k::PlayerRewardReload, 1);
    PlayerPrefs::SetString(k::SavedDate, "2026-12-24 08:00:00");
    m.Load();
    m.OpenPanel();
    m.Collect(2);
    // One reward opens the same colour number for all four vehicles, and only that number: Colour7
    // keeps its lock until its own day.
    for (std::string_view type : {"Excavator", "Forklift", "Loader", "Crane"}) {
        const std::string panel = "/Canvas/SelectVehicle/" + std::string(type) + "Colours/";
        EXPECT_TRUE(m.world.FindByPath(panel + "Colour6")->GetComponent<Button>()->IsInteractable()) << type;
        EXPECT_FALSE(m.world.FindByPath(panel + "Colour6/Lock")->activeSelf()) << type;
        EXPECT_TRUE(m.world.FindByPath(panel + "Colour7/Lock")->activeSelf()) << type;
    }
}

TEST(FreeCoinsTest, AfterTheSeventhDayNothingMoreIsOffered) {
    RewardMenu m;
    PlayerPrefs::SetInt(k::RewardDay, 7);
    PlayerPrefs::SetInt(k::PlayerRewardReload, 1);
    // The wait ended days ago, so only the day count can be what holds the offer back.
    PlayerPrefs::SetString(k::SavedDate, "2026-12-20 08:00:00");
    m.Load();
    m.world.RunFrames(5);
    for (int d = 1; d <= 7; ++d) EXPECT_FALSE(m.Collectable(d)) << d;
    EXPECT_TRUE(m.Day(7, "Waiting")->activeSelf());
    EXPECT_FALSE(m.Badge());
}

TEST(FreeCoinsTest, CountdownTextHasNoLeadingZerosAndLeavesOutWholeDays) {
    EXPECT_EQ(FreeCoinsScript::CountdownText(9h + 5min + 7s), "9:5:7");
    EXPECT_EQ(FreeCoinsScript::CountdownText(23h + 59min + 59s), "23:59:59");
    // 26 hours and 10 seconds: the whole day is dropped and 2:0:10 remains.
    EXPECT_EQ(FreeCoinsScript::CountdownText(24h + 2h + 10s), "2:0:10");
    // A moment already past counts as zero, so no minus sign reaches the label.
    EXPECT_EQ(FreeCoinsScript::CountdownText(-3s), "0:0:0");
}

// "SavedDate" in the forms a store may hold: the fixed form, the device's general form (saves of
// earlier versions), and texts that do not read, which offer the reward now instead of never.
struct StoredDateCase {
    const char* text;
    bool readable;
    const char* countdown;  ///< day 2's first countdown when readable
};

TEST(FreeCoinsTest, StoredDateReadsInEitherFormAndAnUnreadableOneCountsAsNow) {
    // The clock stands at 09:00, so a date that reads as 15:30 leaves 6:30:0. The same day written
    // with dots does not read, and neither does an empty text.
    const StoredDateCase cases[] = {
        {"2026-12-24 15:30:00", true, "6:30:0"},
        {"12/24/2026 3:30:00 PM", true, "6:30:0"},  // en-US general form
        {"24.12.2026 15:30:00", false, ""},         // written under another locale
        {"not a date", false, ""},
        {"", false, ""},
    };
    for (const StoredDateCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Created before the menu loads, because the warning is written while the stored date is
        // being read.
        LogCapture log;
        RewardMenu m;
        PlayerPrefs::SetInt(k::RewardDay, 1);
        PlayerPrefs::SetInt(k::PlayerRewardReload, 1);
        PlayerPrefs::SetString(k::SavedDate, c.text);
        m.Load();
        m.world.RunFrames(2);
        if (c.readable) {
            EXPECT_FALSE(m.Collectable(2));
            EXPECT_EQ(m.Countdown(2)->text, c.countdown);
            EXPECT_FALSE(log.contains("does not read as a date"));
        } else {
            EXPECT_TRUE(m.Collectable(2));
            EXPECT_TRUE(m.Badge());
            EXPECT_TRUE(log.contains("does not read as a date", spdlog::level::warn));
            // Collecting writes the fixed form, which reads back in any locale.
            m.OpenPanel();
            m.Collect(2);
            // The new date is counted from the clock, not from the unreadable text: 09:00 on the
            // 24th plus 24 hours.
            EXPECT_EQ(PlayerPrefs::GetString(k::SavedDate), "2026-12-25 09:00:00");
        }
    }
}

TEST(FreeCoinsTest, CountUpLabelSettlesOnTheBalance) {
    RewardMenu m;
    m.Load();
    m.OpenPanel();
    Text* label = m.world.FindByPath("/Canvas/FreeCoinsPanel/Coins/Value")->GetComponent<Text>();
    m.world.RunFrames(10);
    // The label runs up to the balance over many frames, so after 10 of them it must still differ
    // from 500.
    EXPECT_NE(label->text, "500");  // still counting
    m.world.RunFrames(130);
    EXPECT_EQ(label->text, "500");
    m.Collect(1);
    m.world.RunFrames(5);
    // The store already holds 2000 at this point; only the label lags behind.
    EXPECT_LT(std::stoi(label->text), 2000);  // counting up from the old balance
    // Must be long enough for the whole count; a shorter run would catch the label on its way.
    m.world.RunFrames(130);
    EXPECT_EQ(label->text, "2000");
}

}  // namespace
}  // namespace game

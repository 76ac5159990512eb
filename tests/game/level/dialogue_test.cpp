// House and road dialogues, the name entry and the delayed closer.
#include "LevelFixture.h"
#include "game/level/LevelDialogues.h"

namespace game::leveltest {
namespace {

using namespace engine;

// Plays a real construction level, sets the saved keys that choose a dialogue, calls the manager
// and looks at which panel, box and line are active. Levels count from 1 while the records count
// from 0, so Record must be given a level that has a record. HouseLevel always plays level 1 and
// then changes the saved level, which is enough because the manager picks its dialogue from that
// key.
struct Dialogues : LevelWorld {
    LevelDialogues& Record(int level) { return *gm().LevelDialogue[static_cast<size_t>(level - 1)]; }
    bool Line(int level, size_t i) { return Record(level).ConversationB[i]->activeSelf(); }
    void HouseLevel(int level) {
        Play(Mode::HouseConstruction, 1);
        PlayerPrefs::SetInt(keys::constructionlevelstart, level);
    }
};

TEST_F(Dialogues, HouseFollowUpShowsItsLineAndResetsTheKey) {
    HouseLevel(2);
    PlayerPrefs::SetInt(keys::ConstructionExcavator, 1);
    gm().DialogueBoxActivate();
    EXPECT_TRUE(gm().DialoguePanel->activeSelf());
    EXPECT_TRUE(Record(2).DialogueBoxBoss->activeSelf());
    EXPECT_FALSE(Line(2, 0));
    EXPECT_TRUE(Line(2, 2));
    EXPECT_EQ(Int(keys::ConstructionExcavator), 0);
    // The next update of the same level opens with line 0 again.
    gm().DialogueBoxActivate();
    EXPECT_TRUE(Line(2, 0));
}

TEST_F(Dialogues, HouseLevelTwelveOpensWithThePanelHidden) {
    HouseLevel(12);
    gm().DialogueBoxActivate();
    EXPECT_FALSE(gm().DialoguePanel->activeSelf());
    EXPECT_TRUE(Record(12).DialogueBoxBoss->activeSelf());
    EXPECT_TRUE(Line(12, 0));
}

TEST_F(Dialogues, HouseLevelOneResetsOneKeyPerUpdate) {
    HouseLevel(1);
    PlayerPrefs::SetInt(keys::Constructiontaskcontinue, 2);
    PlayerPrefs::SetInt(keys::Constructiontaskcomplete, 2);
    gm().DialogueBoxActivate();
    EXPECT_FALSE(gm().DialoguePanel->activeSelf());
    EXPECT_EQ(Int(keys::Constructiontaskcontinue), 0);
    EXPECT_EQ(Int(keys::Constructiontaskcomplete), 2);
    gm().DialogueBoxActivate();
    EXPECT_TRUE(Line(1, 3));
    EXPECT_FALSE(Line(1, 0));
    EXPECT_EQ(Int(keys::Constructiontaskcomplete), 0);
}

// Level 6 does not test the loader key, so it shows its opening line and leaves the key alone. For
// level 18 the panel is closed first, so it would be noticed if the call opened it.
TEST_F(Dialogues, UntestedKeysAndLevelsBeyondTheRecordsShowNothingMore) {
    HouseLevel(6);
    PlayerPrefs::SetInt(keys::ConstructionLoader, 2);
    gm().DialogueBoxActivate();
    EXPECT_TRUE(Line(6, 0));
    EXPECT_EQ(Int(keys::ConstructionLoader), 2);  // left for a later level that tests it
    HouseLevel(18);
    gm().DialoguePanel->SetActive(false);
    gm().DialogueBoxActivate();
    EXPECT_FALSE(gm().DialoguePanel->activeSelf());
}

// Level 16 is the last with a road line; at 17 the panel stays closed and no line is looked up.
TEST_F(Dialogues, RoadLevelsShowTheRoadLine) {
    for (int level : {1, 16, 17}) {
        SCOPED_TRACE(level);
        Play(Mode::RoadConstruction, 1);
        PlayerPrefs::SetInt(keys::roadconstructionlevelstart, level);
        gm().DialoguePanel->SetActive(false);
        gm().DialogueBoxActivate();
        EXPECT_EQ(gm().DialoguePanel->activeSelf(), level <= 16);
        if (level <= 16) {
            EXPECT_TRUE(Record(level).ConversationBRoad[0]->activeSelf());
        }
    }
}

TEST_F(Dialogues, NameEntryStoresTheNameOrGuest) {
    Play(Mode::HouseConstruction, 1);
    GamanagerScript& m = gm();
    m.NameText->SetText("Sam");
    m.SaveName();
    EXPECT_EQ(PlayerPrefs::GetString(keys::UserName), "Sam");
    EXPECT_EQ(m.ShowName->text, "Sam");
    m.SkipBtn();
    EXPECT_EQ(PlayerPrefs::GetString(keys::UserName), "Guest");
    EXPECT_TRUE(Record(1).DialogueBoxBoss->activeSelf());
    EXPECT_TRUE(Line(1, 1));
}

TEST_F(Dialogues, DelayedCloserHidesItsLineExceptInHouseLevelEight) {
    for (int level : {3, 8}) {
        SCOPED_TRACE(level);
        Play(Mode::HouseConstruction, 1);
        PlayerPrefs::SetInt(keys::constructionlevelstart, level);
        PlayerPrefs::SetInt(keys::ConstructionLoader, 2);
        GameObject* line = world.CreateGameObject("Line");
        // The line is inactive while the closer is added, so Delaytime is already 3 when
        // activation starts the delay.
        line->SetActive(false);
        auto* closer = line->AddComponent<DailogueDelay>();
        closer->Delaytime = 3;
        line->SetActive(true);
        world.Advance(2.9f);
        EXPECT_TRUE(line->activeSelf());
        world.Advance(0.2f);
        // After 3.1 s level 3 has hidden its line and switched the closer off. Level 8, with the
        // loader key at 2, keeps both on.
        EXPECT_EQ(line->activeSelf(), level == 8);
        EXPECT_EQ(closer->enabled(), level != 8);
        PlayerPrefs::SetInt(keys::ConstructionLoader, 0);
    }
}

// Quality 2 is passed in place of the fixture's default 4. The first start opens the panel and
// sets Dialogue; the second finds it set and leaves the closed panel alone.
TEST_F(Dialogues, RoadEngineButtonOpensTheDialogueOnceOnLowClasses) {
    Play(Mode::RoadConstruction, 1, 2);
    GamanagerScript& m = gm();
    m.DialoguePanel->SetActive(false);
    m.VehicleStart();
    EXPECT_TRUE(m.DialoguePanel->activeSelf());
    EXPECT_TRUE(m.Dialogue);
    m.DialoguePanel->SetActive(false);
    m.VehicleStart();
    EXPECT_FALSE(m.DialoguePanel->activeSelf());
}

}  // namespace
}  // namespace game::leveltest

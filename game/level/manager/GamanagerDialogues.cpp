// The boss dialogues of house and road levels and the player's name.
#include "game/level/GamanagerScript.h"

#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Modes.h"
#include "game/core/Scenes.h"

namespace game {

using namespace engine;
namespace k = keys;

// ---- dialogues ------------------------------------------------------------------------------------

namespace {
// An index past the end gives null, which ShowObj ignores, so a level with a short line list
// simply lacks that line.
GameObject* Line(const std::vector<Ref<GameObject>>& lines, size_t i) {
    return i < lines.size() ? lines[i].get() : nullptr;
}
void ShowObj(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

// Reads the level afresh from the saved start keys and overwrites levelselected with it. Levels
// count from 1 and records from 0, so level 3 opens record 2. A value outside the range is still
// stored but opens no dialogue, and other modes are left alone.
void GamanagerScript::DialogueBoxActivate() {
    if (Is(Mode::HouseConstruction)) {
        constructionMode = PlayerPrefs::GetInt(k::ConstructionMode);
        levelselected = PlayerPrefs::GetInt(k::constructionlevelstart);
        if (levelselected >= 1 && levelselected <= 17) DialogueHouse(levelselected - 1);
    } else if (Is(Mode::RoadConstruction)) {
        levelselected = PlayerPrefs::GetInt(k::roadconstructionlevelstart);
        if (levelselected >= 1 && levelselected <= 16) DialogueRoad(levelselected - 1);
    }
}

// The panel is shown before the record is looked up, so it appears even for a level without a
// record. The box and its first line need one.
void GamanagerScript::DialogueRoad(int record) {
    Show(DialoguePanel);
    if (static_cast<size_t>(record) >= LevelDialogue.size() || !LevelDialogue[record]) return;
    LevelDialogues& r = *LevelDialogue[record];
    Show(r.DialogueBoxBoss);
    ShowObj(Line(r.ConversationBRoad, 0), true);
}

void GamanagerScript::DialogueHouse(int record) {
    const int level = record + 1;
    SetActive(DialoguePanel, level != 12);
    // A missing record leaves r null. Box and lines then resolve to null and are skipped, while
    // the panel still changes and a matching key is still reset.
    LevelDialogues* r =
        static_cast<size_t>(record) < LevelDialogue.size() ? LevelDialogue[record].get() : nullptr;
    GameObject* box = r ? r->DialogueBoxBoss.get() : nullptr;
    auto B = [&](size_t i) { return r ? Line(r->ConversationB, i) : nullptr; };
    ShowObj(box, true);
    ShowObj(B(0), true);

    GameObject* panel = DialoguePanel.get();
    // One follow-up: a list of (object, shown) changes, after which the key is reset.
    struct Step {
        GameObject* what;
        bool on;
    };
    // Resetting the key makes each follow-up a one-shot: the next call for the level shows the
    // opening line again unless the key has been set anew. Steps run in list order.
    auto apply = [](std::string_view key, std::initializer_list<Step> steps) {
        for (const Step& s : steps) ShowObj(s.what, s.on);
        PlayerPrefs::SetInt(key, 0);
    };
    auto is = [](std::string_view key, int v) { return PlayerPrefs::GetInt(key) == v; };
    // At most one follow-up is applied per call. Where a level tests two keys, the first match
    // wins and the other key keeps its value for a later call.
    switch (level) {
        case 1:
            if (is(k::Constructiontaskcontinue, 2))
                apply(k::Constructiontaskcontinue,
                      {{panel, false}, {box, false}, {B(0), false}, {B(3), false}});
            else if (is(k::Constructiontaskcomplete, 2))
                apply(k::Constructiontaskcomplete, {{box, true}, {B(0), false}, {B(3), true}});
            break;
        case 2:
            if (is(k::ConstructionExcavator, 1))
                apply(k::ConstructionExcavator, {{panel, true}, {box, true}, {B(0), false}, {B(2), true}});
            else if (is(k::ConstructionExcavator, 2))
                apply(k::ConstructionExcavator, {{box, true}, {B(0), false}, {B(2), false}, {B(3), true}});
            break;
        case 3:
        case 5:
            if (is(k::Constructiontaskcomplete, 2))
                apply(k::Constructiontaskcomplete, {{box, true}, {B(0), false}, {B(1), true}});
            break;
        case 4:
            if (is(k::ConstructionLoader, 1))
                apply(k::ConstructionLoader, {{box, true}, {B(0), false}, {B(2), true}});
            else if (is(k::ConstructionLoader, 2))
                apply(k::ConstructionLoader, {{box, true}, {B(0), false}, {B(2), false}, {B(3), true}});
            break;
        case 7:
            if (is(k::Constructionforklift, 1))
                apply(k::Constructionforklift, {{box, true}, {B(0), false}, {B(1), false}, {B(2), true}});
            else if (is(k::Constructionforklift, 2))
                apply(k::Constructionforklift,
                      {{box, true}, {B(0), false}, {B(1), false}, {B(2), false}, {B(3), true}});
            break;
        case 8:
            // The keys act the other way round from level 1: continue brings the next line and
            // complete closes the dialogue, so the two cases can't be merged.
            if (is(k::Constructiontaskcontinue, 2))
                apply(k::Constructiontaskcontinue, {{box, true}, {B(0), false}, {B(1), true}});
            else if (is(k::Constructiontaskcomplete, 2))
                apply(k::Constructiontaskcomplete,
                      {{panel, false}, {box, false}, {B(0), false}, {B(1), false}});
            break;
        case 9:
            // The second stage does not list the box because the opening state above has already
            // shown it.
            if (is(k::Constructionforklift, 1))
                apply(k::Constructionforklift, {{box, true}, {B(0), false}, {B(1), true}});
            else if (is(k::Constructionforklift, 2))
                apply(k::Constructionforklift, {{B(0), false}, {B(1), false}, {B(2), true}});
            break;
        case 11:
        case 13:
            if (is(k::Constructionforklift, 1))
                apply(k::Constructionforklift, {{box, true}, {B(0), false}, {B(1), true}});
            else if (is(k::Constructionforklift, 2))
                apply(k::Constructionforklift, {{panel, false}, {box, false}, {B(0), false}, {B(1), false}});
            break;
        case 12:
            if (is(k::ConstructionExcavator, 1))
                apply(k::ConstructionExcavator, {{box, true}, {B(0), false}, {B(2), true}});
            else if (is(k::ConstructionExcavator, 2))
                apply(k::ConstructionExcavator, {{box, false}, {B(0), false}, {B(2), false}, {panel, false}});
            break;
        case 14:
            // There is no later line here; the key only closes what the opening state has shown.
            if (is(k::Constructiontaskcomplete, 2))
                apply(k::Constructiontaskcomplete, {{panel, false}, {box, false}, {B(0), false}});
            break;
        case 16:
            if (is(k::ConstructionExcavator, 1))
                apply(k::ConstructionExcavator, {{box, true}, {B(0), false}, {B(1), true}});
            else if (is(k::ConstructionExcavator, 2))
                apply(k::ConstructionExcavator, {{panel, false}, {box, false}, {B(0), false}, {B(1), false}});
            break;
        default:
            // Levels 6, 10, 15 and 17 have no follow-up and keep the opening state.
            break;
    }
}

// Without a text field nothing is stored, and the label is refreshed from the name saved earlier.
void GamanagerScript::SaveName() {
    if (Text* t = NameText.get()) PlayerPrefs::SetString(k::UserName, t->text);
    Showname();
}

void GamanagerScript::Showname() {
    SetText(ShowName, PlayerPrefs::GetString(k::UserName));
}

void GamanagerScript::PlayAsGuest() {
    PlayerPrefs::SetString(k::UserName, "Guest");
    if (LevelDialogue.empty() || !LevelDialogue[0]) return;
    Show(LevelDialogue[0]->DialogueBoxBoss);
    ShowObj(Line(LevelDialogue[0]->ConversationB, 1), true);
}

}  // namespace game

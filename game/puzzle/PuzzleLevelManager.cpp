/*
 * Drives the picture puzzle through stored preferences and coroutines, with one board alive at a
 * time. Every build goes through StartLoadLevel, and LoadLevel takes its level from the
 * selected-level key, so that key must be written before a build starts. Completion raises the
 * unlock key and then shows the panel after a delay, while Next moves the selected key on or
 * leaves for the menu.
 */
#include "game/puzzle/PuzzleLevelManager.h"

#include <string>

#include "game/ads/AdCalls.h"
#include "game/core/Keys.h"
#include "game/core/LateBound.h"
#include "game/core/Scenes.h"

namespace game {

using namespace engine;
namespace k = keys;

CSIM_REFLECT(PuzzleLevelManager) {
    CSIM_FIELD(Counter);
    CSIM_FIELD(Puzzles);
    CSIM_FIELD(Levels);
    CSIM_FIELD(DisplayImage);
    CSIM_FIELD(LoadingScreen);
    CSIM_FIELD(LevelCompletePanel);
    CSIM_FIELD(LevelFailedPanel);
    CSIM_FIELD(PausePanel);
    CSIM_FIELD(Particles);
    CSIM_FIELD(CurrentLevel);
    CSIM_FIELD(Right);
    CSIM_FIELD(Wrong);
    CSIM_METHOD(LoadLevel);
    CSIM_METHOD(LevelComplete);
    CSIM_METHOD(LvlCmp);
    CSIM_METHOD(Next);
    CSIM_METHOD(Restart);
    CSIM_METHOD(MainMenu);
    CSIM_METHOD(MenuCoroutine);
    CSIM_METHOD(Pause);
    CSIM_METHOD(SoundPlay);
}

Ref<PuzzleLevelManager> PuzzleLevelManager::instance;

namespace {

// Next compares with this number, not with the size of Levels, so adding a board means changing it
// too.
constexpr int kLastLevel = 8;

// The advert managers survive scene loads and may be absent (tests, class-1 devices): every call
// is skipped without them.
void ShowBothBanners() {
    adcalls::ShowBanners();
}
void HideBothBanners() {
    adcalls::HideBanners();
}

// Event(3, "Start") gives "Puzzle3Start".
std::string Event(int level, const char* suffix) {
    return "Puzzle" + std::to_string(level) + suffix;
}

// Callers pass level - 1, so level 1 picks child 0 and a stray level 0 gives null instead of a bad
// index.
GameObject* ChildOf(const Ref<GameObject>& parent, int index) {
    GameObject* p = parent.get();
    if (!p || index < 0 || index >= p->transform()->childCount()) return nullptr;
    return p->transform()->GetChild(index)->gameObject();
}

}  // namespace

int PuzzleLevelManager::SelectedLevel() {
    return PlayerPrefs::GetInt(k::PuzzleLevelSelected, 1);
}

int PuzzleLevelManager::PieceCount(int level) const {
    if (level < 1 || level > static_cast<int>(Puzzles.size())) return 0;
    return Puzzles[static_cast<size_t>(level - 1)];
}

void PuzzleLevelManager::Start() {
    instance = this;
    StartLoadLevel();
}

void PuzzleLevelManager::OnDestroy() {
    // Clears the pointer only while it is still this object, so a late destroy cannot wipe a newer
    // manager's entry.
    if (instance.get() == this) instance = nullptr;
}

void PuzzleLevelManager::StartLoadLevel() {
    StopCoroutine(&PuzzleLevelManager::LoadLevel);
    StartCoroutine(&PuzzleLevelManager::LoadLevel);
}

Coroutine PuzzleLevelManager::LoadLevel() {
    Counter = 0;
    // Read once before the waits, so the board and its preview picture belong to the same level.
    const int level = SelectedLevel();
    Analytics::LogEvent(Event(level, "Start"));
    Show(LoadingScreen);
    if (GameObject* old = CurrentLevel.get()) Destroy(old);
    // Cleared so that the check below reports a missing board instead of finding the old one.
    CurrentLevel = nullptr;
    co_await WaitForSeconds(1);

    // The menu writes only existing levels; a stray number loads nothing rather than reading
    // past the table.
    if (level >= 1 && level <= static_cast<int>(Levels.size()))
        if (GameObject* board = Levels[static_cast<size_t>(level - 1)].get()) {
            CurrentLevel = Instantiate(board);
            // Kept inactive until the preview ends.
            CurrentLevel->SetActive(false);
        }
    if (!CurrentLevel)
        Log().error("PuzzleLevelManager: no board for level {} ({} boards)", level, Levels.size());
    co_await WaitForSeconds(1);

    HideBothBanners();
    Show(Ref<GameObject>(ChildOf(DisplayImage, level - 1)));
    Hide(LoadingScreen);
    Show(DisplayImage);
    co_await WaitForSeconds(3);

    Show(CurrentLevel);
    Hide(DisplayImage);
    Hide(Ref<GameObject>(ChildOf(DisplayImage, level - 1)));
}

// With level 3 selected, a stored 3 becomes 4, while a stored 5 stays.
void PuzzleLevelManager::LevelComplete() {
    const int level = SelectedLevel();
    Analytics::LogEvent(Event(level, "Completed"));
    // The key holds the highest level opened by play: replaying an earlier level changes nothing.
    if (level >= PlayerPrefs::GetInt(k::PuzzleLevelUnlocked, 1))
        PlayerPrefs::SetInt(k::PuzzleLevelUnlocked, level + 1);
    StartCoroutine(&PuzzleLevelManager::LvlCmp);
}

Coroutine PuzzleLevelManager::LvlCmp() {
    Show(Particles);
    co_await WaitForSecondsRealtime(2);
    Hide(Particles);
    if (SelectedLevel() == 2) adcalls::ReviewCard();
    Show(LevelCompletePanel);
    ShowBothBanners();
}

void PuzzleLevelManager::Next() {
    const int level = SelectedLevel();
    if (level == kLastLevel) {
        StartCoroutine(&PuzzleLevelManager::MenuCoroutine);
        return;
    }
    // Stored before the build starts, because LoadLevel reads it. The advert comes when the new
    // level is even: going from 3 to 4 asks for one, from 4 to 5 does not.
    PlayerPrefs::SetInt(k::PuzzleLevelSelected, level + 1);
    if ((level + 1) % 2 == 0) adcalls::LevelCompleteAdvert("level-complete advert");
    StartLoadLevel();
}

// A restart logs two events, this one and the "Start" event from LoadLevel.
void PuzzleLevelManager::Restart() {
    Analytics::LogEvent(Event(SelectedLevel(), "Restart"));
    StartLoadLevel();
}

void PuzzleLevelManager::MainMenu() {
    StartCoroutine(&PuzzleLevelManager::MenuCoroutine);
}

Coroutine PuzzleLevelManager::MenuCoroutine() {
    Show(LoadingScreen);
    co_await WaitForSeconds(2);
    // The advert managers outlive this scene, so banners left up would carry over into the menu.
    HideBothBanners();
    SceneManager::LoadScene(scenes::kMainMenu);
}

// Switches only the banners and the panel; game time is not touched here.
void PuzzleLevelManager::Pause(bool show) {
    if (show)
        ShowBothBanners();
    else
        HideBothBanners();
    SetActive(PausePanel, show);
}

void PuzzleLevelManager::SoundPlay(bool RightBool) {
    AudioSource* source = GetComponent<AudioSource>();
    if (!source) return;
    source->clip = RightBool ? Right : Wrong;
    source->Play();
}

}  // namespace game

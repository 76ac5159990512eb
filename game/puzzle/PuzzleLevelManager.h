#pragma once
#include <vector>

#include "engine/Script.h"

namespace game {

/// The picture puzzle's scene: builds the board of the level in "PuzzleLevelSelected" (cover,
/// 3-second preview of the finished picture, then the board), counts placed pieces, records
/// progress on completion and runs the panel buttons. The scene stays loaded across levels.
class PuzzleLevelManager : public engine::Behaviour {
    CSIM_CLASS(PuzzleLevelManager, engine::Behaviour)
public:
    static engine::Ref<PuzzleLevelManager> instance;

    int Counter = 0;
    std::vector<int> Puzzles;
    std::vector<engine::Ref<engine::GameObject>> Levels;
    engine::Ref<engine::GameObject> DisplayImage;
    engine::Ref<engine::GameObject> LoadingScreen;
    engine::Ref<engine::GameObject> LevelCompletePanel;
    engine::Ref<engine::GameObject> LevelFailedPanel;
    engine::Ref<engine::GameObject> PausePanel;
    engine::Ref<engine::GameObject> Particles;
    engine::Ref<engine::GameObject> CurrentLevel;
    engine::Ref<engine::AudioClip> Right;
    engine::Ref<engine::AudioClip> Wrong;

    void Start() override;
    void OnDestroy() override;

    engine::Coroutine LoadLevel();
    void LevelComplete();
    engine::Coroutine LvlCmp();
    void Next();
    void Restart();
    void MainMenu();
    engine::Coroutine MenuCoroutine();
    void Pause(bool show);
    void SoundPlay(bool RightBool);

    /// Piece count of level L (1-based) from `Puzzles`; 0 outside the table.
    int PieceCount(int level) const;
    /// The level being played: "PuzzleLevelSelected" (default 1).
    static int SelectedLevel();

private:
    /// Starts the board build afresh: a build still under way is stopped first, so two quick
    /// restarts never leave a second board behind.
    void StartLoadLevel();
};

}  // namespace game

#pragma once
// The lesson flow that the driving school and the crane licence share: a lesson's scene on top of
// the mode's own scene, progress recorded at the end, and the pause, restart, next, menu and
// free-roam buttons with the banners around them. Each mode says its keys, scene and lesson count.
#include <string_view>

#include "engine/Script.h"
#include "game/core/Modes.h"

namespace game {

class HitCounter;

class LessonManager : public engine::Behaviour {
    CSIM_CLASS(LessonManager, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;

    engine::Ref<engine::Transform> SpawnPoint;
    GO Canvas_;
    GO LevelCompletePanel;
    GO LevelFailPanel;
    GO LoadingScreen;
    GO PausePanel;
    engine::Ref<HitCounter> hitCounter;
    GO TargetArrows;
    GO DestinationArrows;

    void Pause(bool paused);
    void Restart();
    void FreeRoam();
    void Next();
    void MainMenu();
    void LoadLevel();
    void MainMenuLoad();
    void FreeRoamLoad();

protected:
    /// The mode's lesson key, progress key, scene and lesson count come from its row of the table.
    struct Rules {
        Mode mode;
        std::string_view startEvent;      ///< "<startEvent><lesson>_start" when a lesson starts
        int lastRecordedLesson = 0;       ///< lessons after it unlock nothing
        bool leavingResumesTime = false;  ///< restart and menu set the time scale back to 1 first
    };
    virtual const Rules& rules() const = 0;

    /// A lesson starts: the banner renewed, the start event sent.
    void BeginLesson();

    int Lesson() const;
    /// Counts the lesson as passed (one more lesson open).
    void RecordLesson();
    void ShowRectangleBanner();
    void ShowBanners();
    void HideBanners();
};

}  // namespace game

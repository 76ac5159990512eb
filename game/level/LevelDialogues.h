#pragma once
#include <string>
#include <vector>

#include "engine/Script.h"

namespace game {

/// One level's dialogue record: the boss box and its lines for the house and the road modes.
/// A record is a component on its own object so that the manager's list can point at it.
class LevelDialogues : public engine::Behaviour {
    CSIM_CLASS(LevelDialogues, engine::Behaviour)
public:
    std::string NameDialogue;
    engine::Ref<engine::GameObject> DialogueBoxBoss;
    std::vector<engine::Ref<engine::GameObject>> ConversationB;
    std::vector<engine::Ref<engine::GameObject>> ConversationBRoad;
    engine::Ref<engine::GameObject> DialogueBoxX;
    std::vector<engine::Ref<engine::GameObject>> ConversationX;
};

/// Closes a dialogue line some seconds after it is shown, once a task stage is finished.
class DailogueDelay : public engine::Behaviour {
    CSIM_CLASS(DailogueDelay, engine::Behaviour)
public:
    float Delaytime = 0;

    void OnEnable() override;
    void Start() override;
    void delayfunc_Call();

private:
    void ScheduleIfFinished();
};

}  // namespace game

/*
 * Registers the dialogue record for lookup by name, and closes a shown line after Delaytime once a
 * stored construction stage reads 2.
 */
#include "game/level/LevelDialogues.h"

#include "game/core/Keys.h"

namespace game {

using namespace engine;

CSIM_REFLECT(LevelDialogues) {
    CSIM_FIELD(NameDialogue);
    CSIM_FIELD(DialogueBoxBoss);
    CSIM_FIELD(ConversationB);
    CSIM_FIELD(ConversationBRoad);
    CSIM_FIELD(DialogueBoxX);
    CSIM_FIELD(ConversationX);
}

CSIM_REFLECT(DailogueDelay) {
    CSIM_FIELD(Delaytime);
    CSIM_METHOD(delayfunc_Call);
}

void DailogueDelay::OnEnable() {
    ScheduleIfFinished();
}

void DailogueDelay::Start() {
    ScheduleIfFinished();
}

void DailogueDelay::ScheduleIfFinished() {
    for (auto key : {keys::Constructiontaskcomplete, keys::ConstructionExcavator, keys::ConstructionLoader,
                     keys::Constructionforklift})
        if (PlayerPrefs::GetInt(key) == 2) {
            Invoke(&DailogueDelay::delayfunc_Call, Delaytime);
            // One finished stage is enough; stopping here queues a single call per pass even when
            // several keys read 2.
            return;
        }
}

void DailogueDelay::delayfunc_Call() {
    // At 8 the line stays on screen and only this component is switched off.
    if (PlayerPrefs::GetInt(keys::constructionlevelstart) != 8)
        gameObject()->SetActive(false);
    else
        SetEnabled(false);
}

}  // namespace game

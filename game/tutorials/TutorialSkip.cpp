#include "game/tutorials/TutorialSkip.h"

#include "game/tutorials/CraneTutorialScript.h"
#include "game/tutorials/Excvtrtutorial.h"
#include "game/tutorials/catterpilarTutor.h"
#include "game/tutorials/forklifttutorial.h"

namespace game {

using namespace engine;

CSIM_REFLECT(TutorialSkip) {
    CSIM_METHOD(skip_Tut);
}

void TutorialSkip::skip_Tut() {
    // A tutorial zone may still be switched off (its intro flight running): it is skipped all the same.
    for (auto* t : FindObjectsOfType<Excvtrtutorial>(true)) t->skip_Tut();
    for (auto* t : FindObjectsOfType<forklifttutorial>(true)) t->skip_Tut();
    for (auto* t : FindObjectsOfType<catterpilarTutor>(true)) t->skip_Tut();
    for (auto* t : FindObjectsOfType<CraneTutorialScript>(true)) t->skip_Tut();
}

}  // namespace game

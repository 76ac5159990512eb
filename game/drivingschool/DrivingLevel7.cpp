/*
 * Plays a cut scene through objects owned by DrivingLevels. Entering the trigger shows the
 * timeline; one second later Func hides the canvas and deactivates this object, which ends its
 * trigger. TimeLineComplete reverses the two visibility changes.
 */
#include "game/drivingschool/DrivingLevel7.h"

#include "game/drivingschool/DrivingLevels.h"

namespace game {

using namespace engine;

CSIM_REFLECT(DrivingLevel7) {
    CSIM_METHOD(Func);
    CSIM_METHOD(TimeLineComplete);
}

void DrivingLevel7::OnTriggerEnter(Collider*) {
    if (DrivingLevels* school = DrivingLevels::instance.get()) Show(school->TimelineLvl7);
    Invoke(&DrivingLevel7::Func, 1);
}

void DrivingLevel7::Func() {
    if (DrivingLevels* school = DrivingLevels::instance.get()) Hide(school->Canvas_);
    gameObject()->SetActive(false);
}

void DrivingLevel7::TimeLineComplete() {
    if (DrivingLevels* school = DrivingLevels::instance.get()) {
        Show(school->Canvas_);
        Hide(school->TimelineLvl7);
    }
}

}  // namespace game

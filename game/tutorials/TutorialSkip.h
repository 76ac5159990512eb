#pragma once
#include "engine/Script.h"

namespace game {

/// On the "Skip tutorial" button of the first levels: ends whichever tutorial the level runs
/// (excavator, forklift, bulldozer or crane), as each one's own skip does.
class TutorialSkip : public engine::Behaviour {
    CSIM_CLASS(TutorialSkip, engine::Behaviour)
public:
    void skip_Tut();
};

}  // namespace game

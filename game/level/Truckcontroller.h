#pragma once
#include "engine/Script.h"

namespace game {

/// The cargo dummies of a truck, shown and hidden by the level manager as the level asks.
class Truckcontroller : public engine::Behaviour {
    CSIM_CLASS(Truckcontroller, engine::Behaviour)
public:
    using GO = engine::Ref<engine::GameObject>;
    GO dummyloader, dummyPainter, dummyroller, dummyRoadpaver, dummyexcvator, trolley, truckbed, fullsand,
        Particles, ParticleRoad, SandObject, DebrisObj;
    engine::Ref<engine::Animator> trucksandobject;
    GO stones, forklift, cementpack, constructionpacks, concretepack, plasterpack, Container, pipes,
        trollypipe, CraneToLoad, Drill, Bucket;

    void Start() override;
};

}  // namespace game

#pragma once
#include <string>
#include <vector>

#include "engine/Script.h"

namespace game {

/// On each enterable car: enters the nearest car in reach on the enter key and leaves it on the
/// exit key, putting the character at the car's exit pivot.
class EnterExit : public engine::Behaviour {
    CSIM_CLASS(EnterExit, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> playerCharacter;
    engine::Ref<engine::Transform> exitPivot;
    std::vector<engine::Ref<engine::Behaviour>> carControllerScripts;  ///< enabled only while driven
    float minEnterDistance = 2;
    std::string enterKey = "e";
    std::string exitKey = "q";
    static bool playerInCar;
    engine::Ref<engine::GameObject> enterExitText;
    std::vector<engine::Ref<engine::Transform>> cars;

    void Awake() override;
    void Start() override;
    void Update() override;

    /// Whether one of this car's driving scripts is enabled.
    bool Driving() const;

private:
    float DistanceToCharacter(const engine::Transform* car) const;
};

}  // namespace game

/*
 * Lets the character get into and out of cars, with one copy of the script on each car. All copies
 * share the static playerInCar, which CameraFollow also reads, and the enabled state of a car's
 * controller scripts marks which car is being driven. Each Update handles entering, then leaving,
 * then the shared prompt.
 */
#include "game/roam/EnterExit.h"

#include "engine/core/Log.h"
#include "game/roam/CameraFollow.h"

namespace game {

using namespace engine;

bool EnterExit::playerInCar = false;

namespace {
constexpr std::string_view kPromptName = "enter/exit text";
}  // namespace

CSIM_REFLECT(EnterExit) {
    CSIM_FIELD(playerCharacter);
    CSIM_FIELD(exitPivot);
    CSIM_FIELD(carControllerScripts);
    CSIM_FIELD(minEnterDistance);
    CSIM_FIELD(enterKey);
    CSIM_FIELD(exitKey);
    CSIM_FIELD(enterExitText);
    CSIM_FIELD(cars);
}

void EnterExit::Awake() {
    // By name, not by path: the prompt's name has a slash in it.
    if (World* w = World::current())
        enterExitText = w->FindFirstObject([](GameObject* g) { return g->name() == kPromptName; }, true);
    // The chase camera's car list is the common one; without it the cars set on this object stay.
    if (Camera* main = Camera::main())
        if (CameraFollow* follow = main->gameObject()->GetComponent<CameraFollow>())
            cars = follow->targetCars;
}

void EnterExit::Start() {
    // The flag is static and would otherwise outlive a reload of the scene.
    playerInCar = false;
    for (const auto& s : carControllerScripts) SetEnabled(s, false);
    if (enterKey == exitKey) Log().error("You can not have the same enter/exit key!");
}

bool EnterExit::Driving() const {
    for (const auto& s : carControllerScripts)
        if (s && s->enabled()) return true;
    return false;
}

float EnterExit::DistanceToCharacter(const Transform* car) const {
    if (!car || !playerCharacter) return 1e30f;
    return Vector3::Distance(car->position(), playerCharacter->transform()->position());
}

void EnterExit::Update() {
    GameObject* character = playerCharacter.get();
    if (!character) return;
    const float mine = DistanceToCharacter(transform());
    if (mine < minEnterDistance && Input::GetKeyDown(enterKey) && enterKey != exitKey && !playerInCar) {
        character->SetActive(false);
        bool nearest = true;
        // Several cars can be in reach at once; a car switches its scripts on only if no other car
        // in the list is nearer.
        for (const auto& car : cars)
            if (car && car.get() != transform() && DistanceToCharacter(car.get()) < mine) nearest = false;
        if (nearest) {
            for (const auto& s : carControllerScripts) SetEnabled(s, true);
            playerInCar = true;
        }
    }
    if (playerInCar && Input::GetKeyDown(exitKey)) {
        for (const auto& s : carControllerScripts) {
            // The exit key reaches every car's script; this test leaves only the driven car to put
            // the character out.
            if (!s || !s->enabled()) continue;
            Transform* t = character->transform();
            if (exitPivot) t->SetPosition(exitPivot->position());
            // Only the yaw is taken from the car, so a tilted car does not tilt the character.
            const Vector3 own = t->eulerAngles();
            t->SetRotation(Quaternion::Euler(own.x, transform()->eulerAngles().y, own.z));
            character->SetActive(true);
            s->SetEnabled(false);
            playerInCar = false;
        }
    }
    GameObject* prompt = enterExitText.get();
    if (!prompt) return;
    // Reach is tested over all cars because they share one prompt: a far car testing only itself
    // would hide what a near car had shown.
    bool inReach = false;
    for (const auto& car : cars)
        if (car && DistanceToCharacter(car.get()) < minEnterDistance) inReach = true;
    Text* text = prompt->GetComponent<Text>();
    if (inReach && !playerInCar) {
        prompt->SetActive(true);
        if (text) text->text = "Press " + enterKey + " to enter car";
    } else if (playerInCar) {
        prompt->SetActive(true);
        if (text) text->text = "Press " + exitKey + " to exit car";
    } else {
        prompt->SetActive(false);
    }
}

}  // namespace game

/*
 * Drives a car along waypoints and halts it while a ray ahead hits traffic or the player. Sensors
 * casts the rays on a 0.3 s timer and writes the Stop flags; LateUpdate reads them each frame
 * through Blocked, so a flag can be a few frames old. Start must run first: it fills the waypoint
 * list and saves the cruising speed that LateUpdate restores after a stop. The horn is latched by
 * onceplayhorn, which a delayed call clears.
 */
#include "game/traffic/AIMovement.h"

#include "game/core/Tags.h"

namespace game {

using namespace engine;

CSIM_REFLECT(AIMovement) {
    CSIM_FIELD(transformsWayPoints);
    CSIM_FIELD(PathGroup);
    CSIM_FIELD(speed);
    CSIM_FIELD(me);
    CSIM_FIELD(intAICounter);
    CSIM_FIELD(gobjTyre1);
    CSIM_FIELD(gobjTyre2);
    CSIM_FIELD(gobjTyre3);
    CSIM_FIELD(gobjTyre4);
    CSIM_FIELD(gobjTyre5);
    CSIM_FIELD(gobjTyre6);
    CSIM_FIELD(sixTyres);
    CSIM_FIELD(sensorPlace);
    CSIM_FIELD(sensorLength);
    CSIM_FIELD(frontSensorstartpoint);
    CSIM_FIELD(frontSensorSideDist);
    CSIM_FIELD(frontSensorAngle);
    CSIM_FIELD(Stop1);
    CSIM_FIELD(Stop2);
    CSIM_FIELD(Stop3);
    CSIM_FIELD(Stop4);
    CSIM_FIELD(Stop5);
    CSIM_FIELD(TyresRotating);
    CSIM_FIELD(timestart);
    CSIM_FIELD(hitplayer);
    CSIM_FIELD(onceplayhorn);
    CSIM_FIELD(distFrompath);
    CSIM_FIELD(DestroyMe);
    CSIM_FIELD(regularspeed);
    CSIM_FIELD(TrafficHorn);
    CSIM_FIELD(delaytime);
    CSIM_METHOD(Sensors);
    CSIM_METHOD(playHorn);
    CSIM_METHOD(againplayhorn);
}

namespace {
constexpr float kSensorEvery = 0.3f;
constexpr float kHornEvery = 10;
constexpr float kTyreDegPerSecond = 500;
constexpr float kTurnRate = 2;  ///< of the frame time, for the turn towards the waypoint

// Adds all descendants depth first, a child before its own children, and leaves out the parent
// itself. A group holding A (with a child A1) and B gives A, A1, B, which is also the driving
// order.
void CollectBelow(Transform* parent, std::vector<Ref<Transform>>& out) {
    for (int i = 0; i < parent->childCount(); ++i) {
        Transform* child = parent->GetChild(i);
        out.emplace_back(child);
        CollectBelow(child, out);
    }
}
}  // namespace

void AIMovement::Start() {
    InvokeRepeating(&AIMovement::Sensors, kSensorEvery, kSensorEvery);
    TyresRotating = true;
    regularspeed = speed;
    if (!me) me = transform();
    transformsWayPoints.clear();
    if (Transform* group = PathGroup.get()) CollectBelow(group, transformsWayPoints);
}

bool AIMovement::Sense(Vector3 from, Vector3 direction) {
    RaycastHit hit;
    // Trigger zones (the traffic zone the car drives in) are not in the way.
    if (!Physics::Raycast(from, direction, hit, sensorLength, LayerMask::kDefaultRaycastLayers,
                          QueryTriggerInteraction::Ignore))
        return false;
    auto tagged = [&hit](std::string_view tag) {
        return hit.collider->CompareTag(tag) ||
               (hit.transform && hit.transform->gameObject()->CompareTag(tag));
    };
    if (tagged(tags::Traffic)) return true;
    if (tagged(tags::Player)) {
        hitplayer = true;
        return true;
    }
    return false;
}

void AIMovement::Sensors() {
    // A switched-off traffic group stands still and looks at nothing.
    if (!isActiveAndEnabled()) return;
    // The rays follow the axes of this object's transform, the same one LateUpdate turns when me
    // was left unset.
    const Transform* t = transform();
    const Vector3 forward = t->forward();
    const Vector3 right = t->right();
    const Vector3 up = t->up();
    Vector3 centre = t->position() + forward * frontSensorstartpoint;
    centre.y += sensorPlace;
    const Vector3 rightPoint = centre + right * frontSensorSideDist;
    const Vector3 leftPoint = centre - right * frontSensorSideDist;
    Stop1 = Sense(centre, forward);
    Stop2 = Sense(rightPoint, forward);
    Stop3 = Sense(rightPoint, Quaternion::AngleAxis(frontSensorAngle, up) * forward);
    Stop4 = Sense(leftPoint, forward);
    Stop5 = Sense(leftPoint, Quaternion::AngleAxis(-frontSensorAngle, up) * forward);
}

void AIMovement::LateUpdate() {
    // Also guards the modulo at the end, which would divide by zero on an empty list.
    if (transformsWayPoints.empty()) return;
    if (intAICounter < 0 || intAICounter >= static_cast<int>(transformsWayPoints.size())) intAICounter = 0;
    const Transform* point = transformsWayPoints[static_cast<size_t>(intAICounter)].get();
    if (!point) return;
    const float dt = Time::deltaTime();
    Transform* car = transform();
    Vector3 w = point->position();
    // Taking the waypoint at the car's own height keeps the car from climbing or sinking towards
    // it and keeps height out of the arrival test.
    w.y = car->position().y;
    car->SetPosition(Vector3::MoveTowards(car->position(), w, speed * dt));

    if (Transform* body = me.get()) {
        Vector3 look = w - body->position();
        look.y = 0;
        if (look.sqrMagnitude() > 1e-8f) {
            // Closes a share of the remaining angle per frame: at dt 0.02 the share is 2 * 0.02 =
            // 0.04, or 4 %. Only the yaw is applied afterwards, so the body stays level.
            const Quaternion turned =
                Quaternion::Slerp(body->rotation(), Quaternion::LookRotation(look), kTurnRate * dt);
            body->SetRotation(Quaternion::Euler(0, turned.eulerAngles().y, 0));
        }
    }

    if (Blocked()) {
        // The move above has already run this frame, so the stop takes hold from the next one.
        speed = 0;
        TyresRotating = false;
        if (!onceplayhorn) {
            playHorn();
            onceplayhorn = true;
            Invoke(&AIMovement::againplayhorn, kHornEvery);
        }
    } else {
        TyresRotating = true;
        // Written on every clear frame, so a new cruising speed has to go into regularspeed; one
        // put into speed alone is soon overwritten.
        speed = regularspeed;
        const float spin = kTyreDegPerSecond * dt;
        auto turn = [spin](const GO& tyre) {
            if (GameObject* g = tyre.get()) g->transform()->Rotate(Vector3(spin, 0, 0), Space::Self);
        };
        turn(gobjTyre1);
        turn(gobjTyre2);
        turn(gobjTyre3);
        turn(gobjTyre4);
        if (sixTyres) {
            turn(gobjTyre5);
            turn(gobjTyre6);
        }
    }

    // The index wraps round the loop: with 5 points, 4 is followed by 0.
    if (car->InverseTransformPoint(w).magnitude() <= distFrompath)
        intAICounter = (intAICounter + 1) % static_cast<int>(transformsWayPoints.size());
}

void AIMovement::playHorn() {
    if (AudioSource* horn = TrafficHorn.get()) horn->Play();
}

// Only re-arms the horn; the next blocked frame sounds it. A car blocked again within the 10 s
// stays silent.
void AIMovement::againplayhorn() {
    onceplayhorn = false;
}

}  // namespace game

/*
 * Drives a traffic vehicle round a closed loop of waypoints and halts it for what is in its way.
 * Sensors runs on a repeating timer and records in the Stop flags what its rays meet, while the
 * collision callbacks keep touchingPlayer_. LateUpdate moves and turns the car each frame, then
 * sets the speed that the next frame will use. Start must run first, since it builds the waypoint
 * list and saves the normal speed.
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
// With a rise of 0.8 the three heights lie 0, 0.8 and 1.6 metres above sensorPlace.
constexpr int kSensorLevels = 3;
constexpr float kSensorRise = 0.8f;  ///< metres between the sensor heights

// Depth first, with a parent ahead of its own children, so the order in the hierarchy is the
// driving order. A group holding A (with child A1) and B gives A, A1, B; the group itself is left
// out.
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
    // Saved before LateUpdate can set speed to 0. Without it a stopped car would have no speed to
    // return to.
    regularspeed = speed;
    if (!me) me = transform();
    // The list is rebuilt from PathGroup and earlier entries are dropped. Without a group it stays
    // empty and LateUpdate leaves the car where it is.
    transformsWayPoints.clear();
    if (Transform* group = PathGroup.get()) CollectBelow(group, transformsWayPoints);
}

// Climbs from the collider through its parents, so colliders on the car's child objects count as
// its own. A null collider gives false.
bool AIMovement::IsOwn(const Collider* c) const {
    for (const Transform* t = c ? c->transform() : nullptr; t; t = t->parent())
        if (t == transform()) return true;
    return false;
}

bool AIMovement::Sense(Vector3 from, Vector3 direction, float reachBack) {
    // The ray starts `reachBack` behind its origin (inside the car's own body, which it looks
    // past) so nothing standing just in front of the bumper goes unseen; the nearest other hit
    // decides. Trigger zones (the traffic zone the car drives in) are not in the way.
    const Vector3 start = from - direction * reachBack;
    const RaycastHit* nearest = nullptr;
    // The length grows by reachBack so that the range ahead of the origin stays sensorLength: 2
    // back and 5 ahead make a ray of 7.
    const std::vector<RaycastHit> hits = Physics::RaycastAll(
        start, direction, reachBack + sensorLength, LayerMask::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore);
    for (const RaycastHit& h : hits) {
        if (!h.collider || IsOwn(h.collider)) continue;
        // The nearest hit is searched for by distance, so the order of the results does not
        // matter. A wall in front of a car therefore hides that car.
        if (!nearest || h.distance < nearest->distance) nearest = &h;
    }
    if (!nearest) return false;
    // The tag may sit on the collider's object or on the object of the hit's transform, so both
    // are asked.
    auto tagged = [nearest](std::string_view tag) {
        return nearest->collider->CompareTag(tag) ||
               (nearest->transform && nearest->transform->gameObject()->CompareTag(tag));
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
    const Transform* t = transform();
    const Vector3 forward = t->forward();
    const Vector3 right = t->right();
    const Vector3 up = t->up();
    const Vector3 slantRight = Quaternion::AngleAxis(frontSensorAngle, up) * forward;
    const Vector3 slantLeft = Quaternion::AngleAxis(-frontSensorAngle, up) * forward;
    Stop1 = Stop2 = Stop3 = Stop4 = Stop5 = false;
    // The rays look at several heights: a low car, a high truck body and a person are all seen.
    for (int level = 0; level < kSensorLevels; ++level) {
        // The ray origins lie frontSensorstartpoint ahead of the pivot. The straight rays reach
        // back by the same distance and so begin level with the pivot.
        Vector3 centre = t->position() + forward * frontSensorstartpoint;
        centre.y += sensorPlace + kSensorRise * static_cast<float>(level);
        const Vector3 rightPoint = centre + right * frontSensorSideDist;
        const Vector3 leftPoint = centre - right * frontSensorSideDist;
        // Sense stands left of the || so that each ray is cast at each height and a hit from a
        // lower level is kept.
        Stop1 = Sense(centre, forward, frontSensorstartpoint) || Stop1;
        Stop2 = Sense(rightPoint, forward, frontSensorstartpoint) || Stop2;
        Stop3 = Sense(rightPoint, slantRight, 0) || Stop3;
        Stop4 = Sense(leftPoint, forward, frontSensorstartpoint) || Stop4;
        Stop5 = Sense(leftPoint, slantLeft, 0) || Stop5;
    }
}

void AIMovement::OnCollisionEnter(const Collision& c) {
    if (c.gameObject && c.gameObject->CompareTag(tags::Player)) touchingPlayer_ = true;
}

// If one contact ends while another lasts, the exit clears the flag and the next stay sets it
// again.
void AIMovement::OnCollisionStay(const Collision& c) {
    OnCollisionEnter(c);
}

void AIMovement::OnCollisionExit(const Collision& c) {
    if (c.gameObject && c.gameObject->CompareTag(tags::Player)) touchingPlayer_ = false;
}

void AIMovement::LateUpdate() {
    if (transformsWayPoints.empty()) return;
    // A start index outside the list, for instance one set in the scene, falls back to the first
    // waypoint.
    if (intAICounter < 0 || intAICounter >= static_cast<int>(transformsWayPoints.size())) intAICounter = 0;
    const Transform* point = transformsWayPoints[static_cast<size_t>(intAICounter)].get();
    if (!point) return;
    const float dt = Time::deltaTime();
    Transform* car = transform();
    Vector3 w = point->position();
    // The waypoint takes the car's own height, so the car moves level and height differences do
    // not delay arrival.
    w.y = car->position().y;
    // The speed was decided at the end of the previous frame, but contact with the player stops
    // the car at once. MoveTowards does not overshoot the waypoint.
    car->SetPosition(Vector3::MoveTowards(car->position(), w, touchingPlayer_ ? 0.0f : speed * dt));

    if (Transform* body = me.get()) {
        Vector3 look = w - body->position();
        look.y = 0;
        // Right on top of the waypoint there is no direction to look in, so the rotation is kept.
        if (look.sqrMagnitude() > 1e-8f) {
            // At a frame time of 0.02 the factor is 0.04: a level car facing 90 degrees away turns
            // 3.6 degrees in that frame, and less as it lines up.
            const Quaternion turned =
                Quaternion::Slerp(body->rotation(), Quaternion::LookRotation(look), kTurnRate * dt);
            body->SetRotation(Quaternion::Euler(0, turned.eulerAngles().y, 0));
        }
    }

    // A car touching the player's vehicle or person stops too: it never shoves them.
    if (Blocked() || touchingPlayer_) {
        speed = 0;
        TyresRotating = false;
        // The horn sounds on the first blocked frame, then stays silent for kHornEvery seconds
        // even if the car is freed and blocked again. A car still blocked after that sounds it
        // again.
        if (!onceplayhorn) {
            playHorn();
            onceplayhorn = true;
            Invoke(&AIMovement::againplayhorn, kHornEvery);
        }
    } else {
        TyresRotating = true;
        speed = regularspeed;
        // The spin does not depend on the driving speed: a frame of 0.02 seconds gives 10 degrees.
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

    // The distance is measured in the car's local space, so distFrompath is affected by the car's
    // scale. After the last waypoint the index wraps to 0: with four points, 3 is followed by 0.
    if (car->InverseTransformPoint(w).magnitude() <= distFrompath)
        intAICounter = (intAICounter + 1) % static_cast<int>(transformsWayPoints.size());
}

void AIMovement::playHorn() {
    if (AudioSource* horn = TrafficHorn.get()) horn->Play();
}

void AIMovement::againplayhorn() {
    onceplayhorn = false;
}

}  // namespace game

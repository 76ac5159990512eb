/*
 * Drives a vehicle with Bullet's btRaycastVehicle, built on the body of the Rigidbody found on the
 * same object. StepBeforePhysics builds or rebuilds it when needed, gathers the inputs, chooses a
 * gear and sets engine force, brakes, steering and yaw damping; StepAfterPhysics reads the wheel
 * speeds back and caps the body's speed. Update then places the wheel visuals and switches the
 * lights once per frame. These stages share their state through rt_, where mounts[i] and Bullet's
 * wheel i are the same wheel. VehicleSystem holds which vehicle is the player's active one.
 */
#include "engine/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletAccess.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Input.h"
#include "engine/vehicle/VehicleRecorder.h"
#include "engine/vehicle/VehicleSystem.h"

namespace engine {

CSIM_REFLECT(VehicleController) {
    CSIM_FIELD(mass);
    CSIM_FIELD(maxEngineTorque);
    CSIM_FIELD(maxBrakeTorque);
    CSIM_FIELD(idleBrakeTorque);
    CSIM_FIELD(maxSteerAngle);
    CSIM_FIELD(steerSpeed);
    CSIM_FIELD(suspensionRestLength);
    CSIM_FIELD(suspensionTravel);
    CSIM_FIELD(suspensionStiffness);
    CSIM_FIELD(suspensionDamping);
    CSIM_FIELD(frictionSlip);
    CSIM_FIELD(rollInfluence);
    CSIM_FIELD(wheelRadius);
    CSIM_FIELD(minEngineRpm);
    CSIM_FIELD(maxEngineRpm);
    CSIM_FIELD(gearRatios);
    CSIM_FIELD(reverseGearRatio);
    CSIM_FIELD(finalDriveRatio);
    CSIM_FIELD(gearShiftDelay);
    CSIM_FIELD(wheels);
    CSIM_FIELD(wheelNames);
    CSIM_FIELD(steerAxles);
    CSIM_FIELD(driveAxles);
    CSIM_FIELD(maxspeed);
    CSIM_FIELD(canControl);
    CSIM_FIELD(externalController);
    CSIM_FIELD(controllerStickSteers);
    CSIM_FIELD(engineRunning);
    CSIM_FIELD(semiAutomaticGear);
    CSIM_FIELD(autoReverse);
    CSIM_FIELD(currentGear);
    CSIM_FIELD(ABS);
    CSIM_FIELD(ESP);
    CSIM_FIELD(TCS);
    CSIM_FIELD(steeringHelper);
    CSIM_FIELD(steeringHelperHighSpeedFactor);
    CSIM_FIELD(lowBeamHeadLightsOn);
    CSIM_FIELD(highBeamHeadLightsOn);
    CSIM_FIELD(indicatorsOn);
    CSIM_FIELD(lowBeamLights);
    CSIM_FIELD(highBeamLights);
    CSIM_FIELD(leftIndicatorLights);
    CSIM_FIELD(rightIndicatorLights);
    CSIM_FIELD(wheelCameraMount);
    CSIM_FIELD(chaseDistance);
    CSIM_FIELD(chaseHeight);
    CSIM_FIELD(chasePitch);
    CSIM_FIELD(chaseYaw);
    CSIM_METHOD(StartEngine);
    CSIM_METHOD(KillEngine);
    CSIM_METHOD(ChangeGear);
    CSIM_METHOD(GearShiftUp);
    CSIM_METHOD(GearShiftDown);
    CSIM_METHOD(SetCanControl);
    CSIM_METHOD(ToggleABS);
    CSIM_METHOD(ToggleESP);
    CSIM_METHOD(ToggleTCS);
    CSIM_METHOD(ToggleSteeringHelper);
    CSIM_METHOD(SetIndicators);
    CSIM_METHOD(MakeActivePlayerVehicle);
}

namespace {

constexpr float kMsToKmh = 3.6f;
// One radian per second is 60 / (2 * pi), about 9.55 revolutions per minute.
constexpr float kRadPerSecToRpm = 60.0f / (2.0f * Mathf::PI);
/// A wheel whose grip is used up past this (Bullet's skid info below it) counts as slipping.
constexpr float kSlipSkid = 0.9f;
/// Below this speed the vehicle counts as standing, km/h.
constexpr float kStandstillKmh = 1.0f;
constexpr float kBlinkPeriod = 1.0f;

btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

// Wheel rays ignore the vehicle's own body and trigger volumes. Static ground without a rigid body
// is reported as Bullet's fixed body, which the vehicle's friction solver needs on the other side.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld* world, const btCollisionObject* chassis)
        : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* self)
                : ClosestRayResultCallback(a, b), self_(self) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                if (obj == self_ || !obj->hasContactResponse()) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            const btCollisionObject* self_;
        };
        // A null return tells btRaycastVehicle that the wheel hangs in the air, so a hit must
        // return some body, even for static ground.
        Callback cb(from, to, chassis_);
        world_->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        // Bullet gets the spring length from this fraction of a ray that is rest length plus wheel
        // radius long. With 0.3 and 0.4, a hit at 0.9 is 0.63 along the ray, which leaves a spring
        // of 0.23.
        result.m_distFraction = cb.m_closestHitFraction;
        if (auto* body = btRigidBody::upcast(const_cast<btCollisionObject*>(cb.m_collisionObject)))
            return body;
        return &btTypedConstraint::getFixedBody();
    }

private:
    btDynamicsWorld* world_;
    const btCollisionObject* chassis_;
};

bool Contains(const std::vector<int>& v, int x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

// Used where a vehicle system must be there to take a change. The read-only queries use FindSystem
// instead and return a default when it finds none.
VehicleSystem* CurrentVehicles() {
    World* w = World::current();
    return w ? &w->GetSystem<VehicleSystem>() : nullptr;
}

}  // namespace

VehicleController::VehicleController() = default;
VehicleController::VehicleController(const VehicleController& other) = default;
VehicleController::~VehicleController() {
    Teardown();
}

// ---- statics --------------------------------------------------------------------------------------

VehicleController* VehicleController::activePlayerVehicle() {
    World* w = World::current();
    VehicleSystem* s = w ? w->FindSystem<VehicleSystem>() : nullptr;
    return s ? s->activePlayerVehicle() : nullptr;
}

void VehicleController::SetActivePlayerVehicle(VehicleController* vehicle) {
    if (VehicleSystem* s = CurrentVehicles()) s->SetActivePlayerVehicle(vehicle);
}

VehicleInputMode VehicleController::inputMode() {
    World* w = World::current();
    VehicleSystem* s = w ? w->FindSystem<VehicleSystem>() : nullptr;
    return s ? s->inputMode() : VehicleInputMode::TouchButtons;
}

void VehicleController::SetInputMode(VehicleInputMode mode) {
    if (VehicleSystem* s = CurrentVehicles()) s->SetInputMode(mode);
}

// ---- operations -----------------------------------------------------------------------------------

void VehicleController::StartEngine() {
    engineRunning = true;
}

void VehicleController::KillEngine() {
    engineRunning = false;
    // Drops the engine speed at once; otherwise ApplyDrive would let it sink over several steps.
    rt_->engineRpm = 0;
}

void VehicleController::ChangeGear(int gear) {
    // Gear -1 is reverse and 0 the first forward gear. With five gears a request for 9 gives 4,
    // and with none the inner max still leaves 0 as a valid forward gear.
    const int g = Mathf::Clamp(gear, -1, std::max(0, gearCount() - 1));
    if (g == currentGear) return;
    currentGear = g;
    // ApplyDrive cuts the drive while this timer runs. Asking for the gear already engaged returns
    // above and so costs no pause.
    rt_->shiftTimer = gearShiftDelay;
}

void VehicleController::GearShiftUp() {
    ChangeGear(currentGear + 1);
}
void VehicleController::GearShiftDown() {
    // From gear 0 this goes into reverse, whatever the speed.
    ChangeGear(currentGear - 1);
}

void VehicleController::SetIndicators(int state) {
    indicatorsOn = Mathf::Clamp(state, 0, 3);
}

void VehicleController::MakeActivePlayerVehicle() {
    SetActivePlayerVehicle(this);
}

// Clears steering, shift timing and wheel spin while keeping the Bullet vehicle. The current gear
// and engine speed stay as they are.
void VehicleController::ResetDriveState() {
    Runtime& rt = *rt_;
    rt.steerAngleDeg = 0;
    rt.shiftTimer = 0;
    rt.reverseHold = 0;
    for (auto& m : rt.mounts) m.rpm = 0;
    if (btRaycastVehicle* v = rt.vehicle.get()) {
        v->resetSuspension();
        // UpdateWheelRpm computes the rpm from m_deltaRotation, and Bullet lets an airborne wheel
        // keep most of it, so clearing the rpm alone would let the old spin come back.
        for (int i = 0; i < v->getNumWheels(); ++i) v->getWheelInfo(i).m_deltaRotation = 0;
    }
}

// ---- queries --------------------------------------------------------------------------------------

Rigidbody* VehicleController::rigidbody() const {
    return GetComponent<Rigidbody>();
}

float VehicleController::speedKmh() const {
    Rigidbody* rb = rigidbody();
    if (!rb || !PhysicsAccess::Body(*rb)) return 0;
    // The springs catch the body a little every step; only motion in the chassis plane counts.
    return Vector3::ProjectOnPlane(rb->velocity(), rb->rotation() * Vector3::up()).magnitude() * kMsToKmh;
}

// Signed, unlike speedKmh: rolling backwards is negative, and sliding sideways at 10 m/s gives 0
// here but 36 there.
float VehicleController::forwardSpeedKmh() const {
    Rigidbody* rb = rigidbody();
    if (!rb || !PhysicsAccess::Body(*rb)) return 0;
    return Vector3::Dot(rb->velocity(), rb->rotation() * Vector3::forward()) * kMsToKmh;
}

float VehicleController::WheelRpm(int wheel) const {
    if (wheel < 0 || wheel >= wheelCount()) return 0;
    return rt_->mounts[static_cast<size_t>(wheel)].rpm;
}

// Averages the driven wheels only, whether or not they touch the ground, so wheelspin shows up in
// the engine speed. With no driven wheel the result is 0.
float VehicleController::wheelRpm() const {
    float sum = 0;
    int n = 0;
    for (const auto& m : rt_->mounts)
        if (m.drives) {
            sum += m.rpm;
            ++n;
        }
    return n ? sum / static_cast<float>(n) : 0.0f;
}

bool VehicleController::WheelIsGrounded(int wheel) const {
    btRaycastVehicle* v = rt_->vehicle.get();
    if (!v || wheel < 0 || wheel >= v->getNumWheels()) return false;
    return v->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

// Gears beyond the list use the last ratio, and an empty list acts as a single 1:1 gear.
float VehicleController::GearRatio(int gear) const {
    if (gear < 0) return reverseGearRatio;
    if (gearRatios.empty()) return 1.0f;
    return gearRatios[static_cast<size_t>(std::min(gear, gearCount() - 1))];
}

// ---- lifecycle ------------------------------------------------------------------------------------

void VehicleController::OnEnable() {
    // Only registers the vehicle. The Bullet side waits for StepBeforePhysics, where the body is
    // checked on each step.
    if (VehicleSystem* s = CurrentVehicles()) {
        s->Register(this);
        if (canControl) s->OfferActive(this);
    }
}

void VehicleController::OnDisable() {
    // Teardown works from stored pointers, so it can run even when there is no current world to
    // unregister from.
    Teardown();
    if (World* w = World::current())
        if (auto* s = w->FindSystem<VehicleSystem>()) s->Unregister(this);
}

void VehicleController::OnDestroy() {
    Teardown();
}

void VehicleController::CollectWheels() {
    Runtime& rt = *rt_;
    rt.mounts.clear();
    // Names are looked up only when no wheels were assigned directly. A name that is not found
    // still adds an empty entry, so the wheels after it keep their index and with it their axle.
    if (wheels.empty())
        for (const std::string& name : wheelNames) {
            Transform* t = transform()->Find(name);
            if (!t)
                Log().warn("VehicleController on '{}': no child '{}' for a wheel", gameObject()->path(),
                           name);
            wheels.emplace_back(t);
        }
    Transform* self = transform();
    // Rest rotations are stored relative to the vehicle, so they hold whichever way it faces when
    // the wheels are collected.
    const Quaternion inv = Quaternion::Inverse(self->rotation());
    for (size_t i = 0; i < wheels.size(); ++i) {
        Transform* w = wheels[i].get();
        if (!w) continue;
        WheelMount m;
        m.visual = wheels[i];
        m.mountLocal = self->InverseTransformPoint(w->position());
        m.restRotation = inv * w->rotation();
        // Wheels are listed in pairs: entries 0 and 1 are axle 0, entries 2 and 3 axle 1. The
        // index in wheels counts, not the one in mounts, since skipped empty entries make mounts
        // shorter.
        const int axle = static_cast<int>(i / 2);
        m.steers = Contains(steerAxles, axle);
        m.drives = Contains(driveAxles, axle);
        rt.mounts.push_back(m);
    }
    // Kept across rebuilds on purpose of position: UpdateWheelVisuals moves these transforms, and
    // collecting again would take a sprung, spun and steered wheel for its rest pose.
    rt.mountsCollected = true;
}

bool VehicleController::Build(Rigidbody& rb) {
    Runtime& rt = *rt_;
    btRigidBody* body = PhysicsAccess::Body(rb);
    if (!body) return false;
    if (!rt.mountsCollected) CollectWheels();
    if (rt.mounts.empty()) {
        // StepBeforePhysics tries again on every step while there is no vehicle, so the flag keeps
        // the warning from repeating.
        if (!rt.warnedNoBody)
            Log().warn("VehicleController on '{}' has no wheels (set wheels or wheelNames)",
                       gameObject()->path());
        rt.warnedNoBody = true;
        return false;
    }
    PhysicsSystem& physics = gameObject()->world()->GetSystem<PhysicsSystem>();
    if (rb.mass() != mass) rb.SetMass(mass);
    // StepBeforePhysics compares the body pointer and version with the Rigidbody's on each step
    // and rebuilds when either differs.
    rt.chassis = body;
    rt.bodyVersion = rb.bodyVersion();
    rt.dynamicsWorld = &PhysicsAccess::World(physics);
    // applyEngineForce does not wake a sleeping body, so a parked vehicle that had dozed off would
    // ignore the throttle.
    body->setActivationState(DISABLE_DEACTIVATION);

    btRaycastVehicle::btVehicleTuning tune;
    tune.m_suspensionStiffness = suspensionStiffness;
    tune.m_suspensionCompression = suspensionDamping;
    tune.m_suspensionDamping = suspensionDamping;
    // Bullet wants the travel in centimetres: 0.2 m becomes 20.
    tune.m_maxSuspensionTravelCm = suspensionTravel * 100.0f;
    tune.m_frictionSlip = frictionSlip;
    // Any wheel may briefly carry the whole vehicle (landing, one wheel on a kerb).
    tune.m_maxSuspensionForce = std::max(1.0f, mass) * 9.81f * 4.0f;

    // The vehicle keeps a plain pointer to the raycaster, so the raycaster is made first and
    // released last.
    rt.raycaster = std::make_unique<WheelRaycaster>(rt.dynamicsWorld, body);
    rt.vehicle = std::make_unique<btRaycastVehicle>(tune, body, rt.raycaster.get());
    // Axis indices for right, up and forward: x, y and z.
    rt.vehicle->setCoordinateSystem(0, 1, 2);

    // Mount points in the body's frame, which may differ from the object's (centre of mass).
    Transform* self = transform();
    const btTransform bodyInv = body->getWorldTransform().inverse();
    const btMatrix3x3 toBody = bodyInv.getBasis() * btMatrix3x3(ToBt(self->rotation()));
    const btVector3 down = (toBody * btVector3(0, -1, 0)).normalized();
    // Bullet drives a wheel along up x axle, so with y up the axle points left for +z to be forward.
    const btVector3 axle = (toBody * btVector3(-1, 0, 0)).normalized();
    for (const WheelMount& m : rt.mounts) {
        const btVector3 center = bodyInv(ToBt(self->TransformPoint(m.mountLocal)));
        // The suspension starts one rest length above the wheel centre, so a spring at rest length
        // puts the wheel where it was modelled. A centre at height 0.4 with rest length 0.3 gives
        // a hard point at 0.7.
        const btVector3 hardPoint = center - down * suspensionRestLength;
        btWheelInfo& info =
            rt.vehicle->addWheel(hardPoint, down, axle, suspensionRestLength, wheelRadius, tune, m.steers);
        info.m_rollInfluence = rollInfluence;
        info.m_wheelsDampingRelaxation = suspensionDamping;
        info.m_wheelsDampingCompression = suspensionDamping;
    }
    // From here on Bullet updates the vehicle inside each world step, through a plain pointer that
    // Teardown must take back.
    rt.dynamicsWorld->addAction(rt.vehicle.get());
    return true;
}

void VehicleController::Teardown() {
    Runtime& rt = *rt_;
    // The action has to leave the world before the vehicle is destroyed, or the next step would
    // call into freed memory. Calling this again finds null pointers and changes nothing, which
    // matters because disabling, destroying and the destructor all come through here.
    if (rt.vehicle && rt.dynamicsWorld) rt.dynamicsWorld->removeAction(rt.vehicle.get());
    rt.vehicle.reset();
    rt.raycaster.reset();
    rt.chassis = nullptr;
    rt.dynamicsWorld = nullptr;
}

// ---- per step -------------------------------------------------------------------------------------

VehicleInputs VehicleController::GatherInputs() {
    // Sources in order of precedence: a recorder that is playing, even when canControl is off;
    // then nothing if control is off; then the external controller's inputs; and the dashboard,
    // keys and game controller only for the active player vehicle.
    Runtime& rt = *rt_;
    if (auto* rec = GetComponent<VehicleRecorder>(); rec && rec->playing()) return rec->NextInputs();
    if (!canControl) return {};
    if (externalController) return rt.external;
    if (activePlayerVehicle() != this) return {};
    VehicleInputs in;
    World* w = gameObject()->world();
    if (auto* s = w->FindSystem<VehicleSystem>()) in = s->dashboardInputs();
    auto key = [](const char* a, const char* b) { return Input::GetKey(a) || Input::GetKey(b); };
    // A held key overrides a partial dashboard value with full throttle or brake.
    if (key("UpArrow", "W")) in.throttle = 1;
    if (key("DownArrow", "S") || Input::GetKey("Space")) in.brake = 1;
    const bool right = key("RightArrow", "D") || Input::GetKey("JoystickDPadRight");
    const bool left = key("LeftArrow", "A") || Input::GetKey("JoystickDPadLeft");
    // Left and right held together cancel out.
    const float keySteer = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    // A game controller: left stick (or d-pad) steers, right trigger accelerates, left trigger brakes.
    in.throttle = std::max(in.throttle, Mathf::Clamp01(Input::GetAxisRaw("TriggerRight")));
    in.brake = std::max(in.brake, Mathf::Clamp01(Input::GetAxisRaw("TriggerLeft")));
    const float stick = controllerStickSteers ? Input::GetAxisRaw("LeftX") : 0.0f;
    // Steering sources add up before clamping: a dashboard value of 0.5 with the right key gives
    // 1, and with the left key -0.5.
    in.steer = Mathf::Clamp(in.steer + keySteer + stick, -1.0f, 1.0f);
    return in;
}

void VehicleController::AutomaticGear(const VehicleInputs& in, float dt) {
    Runtime& rt = *rt_;
    const float speed = speedKmh();
    const bool standing = speed < kStandstillKmh;
    // While still rolling backwards the throttle does not change gear; ApplyDrive uses it as the
    // brake until the vehicle stands.
    if (currentGear < 0) {
        // Leaving reverse: gas at a standstill.
        if (autoReverse && standing && in.throttle > 0.1f && in.brake < 0.1f) ChangeGear(0);
        return;
    }
    if (autoReverse && standing && in.brake > 0.1f && in.throttle < 0.1f) {
        // The brake must stay pressed for 0.3 s at a standstill, about 15 steps of 0.02 s, so that
        // braking to a stop does not run straight on into reverse. Letting go, touching the
        // throttle or moving starts the count again.
        rt.reverseHold += dt;
        if (rt.reverseHold >= 0.3f) {
            rt.reverseHold = 0;
            ChangeGear(-1);
            return;
        }
    } else {
        rt.reverseHold = 0;
    }
    // One shift must finish before the next is considered. The reverse logic above is not held
    // back by this.
    if (rt.shiftTimer > 0) return;
    // Each gear reaches its top speed at the limiter; shift up near it, down well below the lower gear's.
    auto topSpeedKmh = [&](int gear) {
        // At 6000 rpm with an overall ratio of 10, the wheel turns at 600 rpm or 62.8 rad/s; a
        // radius of 0.4 m makes that 25.1 m/s, about 90 km/h. A ratio of zero or less gives
        // infinity, so the gear is never shifted up from.
        const float ratio = GearRatio(gear) * finalDriveRatio;
        return ratio > 0 ? maxEngineRpm / ratio / kRadPerSecToRpm * wheelRadius * kMsToKmh : Mathf::Infinity;
    };
    // The gap between the two thresholds stops the gearbox from hunting. If the lower gear tops
    // out at 50 km/h, it shifts up above 45 and comes back only below 30.
    if (currentGear < gearCount() - 1 && speed > 0.9f * topSpeedKmh(currentGear))
        ChangeGear(currentGear + 1);
    else if (currentGear > 0 && speed < 0.6f * topSpeedKmh(currentGear - 1))
        ChangeGear(currentGear - 1);
}

void VehicleController::ApplyDrive(const VehicleInputs& in, float dt) {
    Runtime& rt = *rt_;
    btRaycastVehicle& v = *rt.vehicle;
    // In automatic reverse the pedals swap roles: the brake drives backwards and the throttle
    // brakes. With the semi-automatic gearbox they keep their own meaning.
    const bool automaticReverse = currentGear < 0 && !semiAutomaticGear && autoReverse;
    float drive = automaticReverse ? in.brake : in.throttle;
    const float brake = automaticReverse ? in.throttle : in.brake;
    if (!engineRunning || rt.shiftTimer > 0) drive = 0;

    int driven = 0;
    for (const auto& m : rt.mounts) driven += m.drives ? 1 : 0;
    const float ratio = GearRatio(currentGear) * finalDriveRatio;
    const float gearboxRpm = std::fabs(wheelRpm()) * ratio;
    // The engine follows the driven wheels between idle and the limiter, and falls to zero when
    // switched off. The smoothing closes 10 * dt of the gap each step, 20 percent at 0.02 s.
    const float target = engineRunning ? std::max(minEngineRpm, std::min(gearboxRpm, maxEngineRpm)) : 0.0f;
    rt.engineRpm = Mathf::Lerp(rt.engineRpm, target, 10.0f * dt);

    const float direction = currentGear < 0 ? -1.0f : 1.0f;
    // Positive in the direction of the engaged gear, so the checks against maxspeed serve reverse
    // as well.
    const float signedSpeed = forwardSpeedKmh() * direction;
    float torque = drive * maxEngineTorque;
    // Cuts the push at the rev limiter or at top speed, whichever comes first. Spinning wheels can
    // reach the limiter while the vehicle is still slow.
    if (gearboxRpm >= maxEngineRpm || signedSpeed >= maxspeed) torque = 0;
    // No more push than this step can take without passing the top speed.
    const float headroom = std::max(0.0f, (maxspeed - signedSpeed) / kMsToKmh);
    // The cap is mass times the missing speed divided by the step: 1 m/s short at 1000 kg and 0.02
    // s allows 50000 N. It divides by dt, so the caller must pass a step above zero. The lower
    // bound of 0.05 keeps a tiny radius from blowing up the force.
    const float totalForce = std::min(torque * ratio / std::max(0.05f, wheelRadius), headroom * mass / dt);

    for (int i = 0; i < v.getNumWheels(); ++i) {
        const WheelMount& m = rt.mounts[static_cast<size_t>(i)];
        const btWheelInfo& info = v.getWheelInfo(i);
        // Bullet's skid info is 1 at full grip and falls as the tyre slides. A wheel in the air
        // never counts as slipping.
        const bool slipping = info.m_raycastInfo.m_isInContact && info.m_skidInfo < kSlipSkid;
        float force = 0;
        // Any real press of the brake takes the engine force away, so the two do not work against
        // each other.
        if (m.drives && driven > 0 && brake < 0.05f) {
            force = totalForce / static_cast<float>(driven);
            // Traction control cuts harder the more the wheel slides: a skid info of 0.6 leaves 30
            // percent of the force.
            if (TCS && slipping) force *= std::max(0.0f, static_cast<float>(info.m_skidInfo)) * 0.5f;
        }
        // Reaches Bullet as torque / radius * dt: 2000 Nm on a 0.4 m wheel over 0.02 s is an
        // impulse of 100.
        float brakeTorque = brake * maxBrakeTorque;
        // The handbrake works only on wheels that do not steer.
        if (!m.steers) brakeTorque += in.handbrake * maxBrakeTorque;
        // ABS lets a slipping wheel go completely for this step, handbrake included, and brakes
        // again once it grips.
        if (ABS && brakeTorque > 0 && slipping) brakeTorque = 0;
        // Slows a coasting vehicle. It is added after ABS, so it is not released, and it needs
        // drive to be low too, because undriven wheels have zero force even under full throttle.
        if (force == 0 && drive < 0.05f) brakeTorque += idleBrakeTorque;
        v.applyEngineForce(force * direction, i);
        // Bullet takes the brake as the largest impulse per step the wheel may resist with.
        v.setBrake(brakeTorque / std::max(0.05f, wheelRadius) * dt, i);
    }

    // The steering helper narrows the angle with speed: at half of maxspeed, a factor of 0.4 gives
    // 0.7, so 30 degrees become 21.
    float steerTarget = in.steer * maxSteerAngle;
    if (steeringHelper && maxspeed > 0)
        steerTarget *= Mathf::Lerp(1.0f, steeringHelperHighSpeedFactor, speedKmh() / maxspeed);
    // Turns at most steerSpeed * dt degrees per step; a steerSpeed of zero or less jumps straight
    // to the target.
    rt.steerAngleDeg =
        steerSpeed > 0 ? Mathf::MoveTowards(rt.steerAngleDeg, steerTarget, steerSpeed * dt) : steerTarget;
    for (int i = 0; i < v.getNumWheels(); ++i)
        v.setSteeringValue(
            rt.mounts[static_cast<size_t>(i)].steers ? rt.steerAngleDeg * Mathf::Deg2Rad : 0.0f, i);
}

void VehicleController::ApplyAssists(float dt) {
    Runtime& rt = *rt_;
    btRigidBody* body = rt.chassis;
    btRaycastVehicle& v = *rt.vehicle;
    int grounded = 0;
    for (int i = 0; i < v.getNumWheels(); ++i)
        grounded += v.getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    // With fewer than two wheels on the ground the vehicle is airborne or tipping, and its
    // rotation is left alone.
    if (grounded < 2) return;

    const btVector3 up = body->getWorldTransform().getBasis().getColumn(1);
    const btVector3 vel = body->getLinearVelocity();

    if (ESP) {
        // Yaw rate the steering asks for (single-track model); damp what goes beyond it.
        float front = 0, back = 0;
        bool any = false;
        // The first mount seeds both ends. Starting from zero would stretch the wheelbase whenever
        // all wheels lie on one side of the origin.
        for (const auto& m : rt.mounts) {
            front = any ? std::max(front, m.mountLocal.z) : m.mountLocal.z;
            back = any ? std::min(back, m.mountLocal.z) : m.mountLocal.z;
            any = true;
        }
        // The lower bound of 1 m keeps the division below sound when there is only one axle.
        const float wheelbase = std::max(1.0f, front - back);
        const btVector3 fwd = body->getWorldTransform().getBasis().getColumn(2);
        const float forwardSpeed = static_cast<float>(vel.dot(fwd));
        // Speed times the tangent of the steering angle over the wheelbase: 10 m/s at 10 degrees
        // with 2.5 m gives about 0.7 rad/s.
        const float wanted = forwardSpeed * std::tan(rt.steerAngleDeg * Mathf::Deg2Rad) / wheelbase;
        btVector3 ang = body->getAngularVelocity();
        const float yaw = static_cast<float>(ang.dot(up));
        const float excess = yaw - wanted;
        // Differences up to 0.2 rad/s are tolerated. Beyond that, each step removes 5 * dt of the
        // excess: yawing at 1.2 with 0.7 wanted, a step of 0.02 s takes off 0.05. Only rotation
        // about the vehicle's up axis changes, so roll and pitch keep their motion.
        if (std::fabs(excess) > 0.2f) ang -= up * (excess * std::min(1.0f, 5.0f * dt));
        body->setAngularVelocity(ang);
    }
}

void VehicleController::StepAfterPhysics(float dt) {
    Runtime& rt = *rt_;
    if (!rt.vehicle) return;
    // Bullet works out the wheel rotation during its step, so it is read afterwards; ApplyDrive
    // uses it on the next step.
    UpdateWheelRpm(dt);
    // Hold the body to the top speed (downhill, or pushed).
    btRigidBody* body = rt.chassis;
    const btVector3 vel = body->getLinearVelocity();
    const btVector3 up = body->getWorldTransform().getBasis().getColumn(1);
    // The part along the vehicle's up axis is split off and put back unscaled, so the cap does not
    // slow a fall or the springs. At 90 km/h the limit is 25 m/s, and 30 m/s in the chassis plane
    // is scaled by 25 / 30.
    const btVector3 normal = up * vel.dot(up);
    const btVector3 along = vel - normal;
    const float limit = maxspeed / kMsToKmh;
    const float s = static_cast<float>(along.length());
    if (maxspeed > 0 && s > limit) body->setLinearVelocity(along * (limit / s) + normal);
}

void VehicleController::StepBeforePhysics(float dt) {
    Runtime& rt = *rt_;
    Rigidbody* rb = rigidbody();
    const bool bodyOk = rb && rb->isActiveAndEnabled() && PhysicsAccess::Body(*rb);
    // The Bullet vehicle points straight at its chassis, so it is dropped as soon as that body is
    // gone, replaced or inactive, before anything below uses it.
    if (rt.vehicle &&
        (!bodyOk || PhysicsAccess::Body(*rb) != rt.chassis || rb->bodyVersion() != rt.bodyVersion))
        Teardown();
    if (!bodyOk) return;
    if (!rt.vehicle && !Build(*rb)) return;

    if (rt.shiftTimer > 0) rt.shiftTimer = std::max(0.0f, rt.shiftTimer - dt);
    VehicleInputs in = GatherInputs();
    // Clamped here once for every source, since recorded and external inputs arrive without
    // passing the clamps in GatherInputs.
    in.throttle = Mathf::Clamp01(in.throttle);
    in.brake = Mathf::Clamp01(in.brake);
    in.handbrake = Mathf::Clamp01(in.handbrake);
    in.steer = Mathf::Clamp(in.steer, -1.0f, 1.0f);
    // Records the clamped inputs, the same values that are applied below.
    if (auto* rec = GetComponent<VehicleRecorder>(); rec && rec->recording()) rec->Capture(in);
    rt.applied = in;

    // The order matters: ApplyDrive needs the gear and shift timer chosen here, and ApplyAssists
    // the steering angle that ApplyDrive sets.
    if (!semiAutomaticGear) AutomaticGear(in, dt);
    ApplyDrive(in, dt);
    ApplyAssists(dt);
}

void VehicleController::UpdateWheelRpm(float dt) {
    Runtime& rt = *rt_;
    btRaycastVehicle* v = rt.vehicle.get();
    // Keeps the previous rpm when no time has passed. Otherwise the angle turned in the step is
    // converted: 0.4 rad in 0.02 s is 20 rad/s, about 191 rpm.
    if (!v || dt <= 0) return;
    for (int i = 0; i < v->getNumWheels(); ++i)
        rt.mounts[static_cast<size_t>(i)].rpm =
            static_cast<float>(v->getWheelInfo(i).m_deltaRotation) / dt * kRadPerSecToRpm;
}

// ---- per frame ------------------------------------------------------------------------------------

void VehicleController::UpdateWheelVisuals(float dt) {
    Runtime& rt = *rt_;
    btRaycastVehicle* v = rt.vehicle.get();
    if (!v) return;
    Transform* self = transform();
    for (int i = 0; i < v->getNumWheels(); ++i) {
        WheelMount& m = rt.mounts[static_cast<size_t>(i)];
        Transform* w = m.visual.get();
        if (!w) continue;
        const btWheelInfo& info = v->getWheelInfo(i);
        // One rpm is 6 degrees per second, so 100 rpm over a sixtieth of a second turns the wheel
        // by 10 degrees. Wrapping at 360 keeps the angle small enough to stay precise.
        m.spinDeg = Mathf::Repeat(m.spinDeg + m.rpm * 6.0f * dt, 360.0f);
        // Positive when the spring is longer than at rest, as on a hanging wheel, which moves the
        // visual down; a compressed spring moves it up.
        const float drop = static_cast<float>(info.m_raycastInfo.m_suspensionLength) - suspensionRestLength;
        const Vector3 local = m.mountLocal + Vector3::down() * drop;
        // Applied from right to left: the modelled rest pose, then the spin about the axle, then
        // the steering. Spinning after steering would make a turned wheel wobble.
        const Quaternion rot = Quaternion::Euler(0, m.steers ? rt.steerAngleDeg : 0.0f, 0) *
                               Quaternion::AngleAxis(m.spinDeg, Vector3::right()) * m.restRotation;
        w->SetPositionAndRotation(self->TransformPoint(local), self->rotation() * rot);
    }
}

void VehicleController::UpdateLights() {
    Runtime& rt = *rt_;
    // Held at zero while the indicators are off, so they light up at once when switched on, then
    // stay lit for the first half of each period.
    rt.blinkTimer = indicatorsOn ? Mathf::Repeat(rt.blinkTimer + Time::deltaTime(), kBlinkPeriod) : 0.0f;
    const bool blinkOn = rt.blinkTimer < kBlinkPeriod * 0.5f;
    const auto state = indicatorState();
    const bool left = blinkOn && (state == IndicatorState::Left || state == IndicatorState::All);
    const bool right = blinkOn && (state == IndicatorState::Right || state == IndicatorState::All);
    auto set = [](const std::vector<Ref<GameObject>>& list, bool on) {
        for (const auto& r : list)
            if (GameObject* g = r.get(); g && g->activeSelf() != on) g->SetActive(on);
    };
    set(lowBeamLights, lowBeamHeadLightsOn);
    set(highBeamLights, highBeamHeadLightsOn);
    set(leftIndicatorLights, left);
    set(rightIndicatorLights, right);
}

void VehicleController::Update() {
    // Take over from an active vehicle that may no longer be driven.
    if (canControl)
        if (VehicleController* a = activePlayerVehicle(); !a || (a != this && !a->canControl))
            if (VehicleSystem* s = CurrentVehicles()) s->OfferActive(this);
    // The frame time is used here, not the physics step, so wheels turn smoothly from the last
    // stored rpm when frames and steps do not line up.
    UpdateWheelVisuals(Time::deltaTime());
    UpdateLights();
}

}  // namespace engine

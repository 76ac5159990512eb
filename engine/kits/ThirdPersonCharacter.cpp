/*
 * Input is sampled in Update, applied in FixedUpdate and followed by the camera in LateUpdate.
 * move_, turnInput_ and running_ carry the latest sample to however many physics steps come next.
 * Awake first makes sure that the object has a collider and a rigid body.
 */
#include "engine/kits/ThirdPersonCharacter.h"

#include "engine/core/Reflect.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Input.h"

namespace engine {

CSIM_REFLECT(ThirdPersonCharacter) {
    CSIM_FIELD(walkSpeed);
    CSIM_FIELD(runSpeed);
    CSIM_FIELD(runKey);
    CSIM_FIELD(turnSpeed);
    CSIM_FIELD(capsuleRadius);
    CSIM_FIELD(capsuleHeight);
    CSIM_FIELD(mass);
    CSIM_FIELD(followCamera);
    CSIM_FIELD(cameraDistance);
    CSIM_FIELD(cameraHeight);
    CSIM_FIELD(cameraRotationDamping);
    CSIM_FIELD(cameraLookHeight);
}

void ThirdPersonCharacter::Awake() {
    if (!GetComponent<Collider>()) {
        auto* capsule = gameObject()->AddComponent<CapsuleCollider>();
        capsule->SetRadius(capsuleRadius);
        capsule->SetHeight(capsuleHeight);
        // Raised by half the height so that the object's origin is at the feet: a 1.8 m capsule is
        // centred at 0.9.
        capsule->SetCenter({0, capsuleHeight * 0.5f, 0});
    }
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (!rb) {
        rb = gameObject()->AddComponent<Rigidbody>();
        // Only an added body gets this mass; one already on the object keeps its own.
        rb->SetMass(mass);
    }
    // Upright: the character turns by code only.
    rb->SetConstraints(rb->constraints() | RigidbodyConstraints::FreezeRotation);
}

void ThirdPersonCharacter::Update() {
    const float h = Input::GetAxis("Horizontal");
    const float v = Input::GetAxis("Vertical");
    running_ = !runKey.empty() && Input::GetKey(runKey);
    const Vector3 f = transform()->forward();
    // Flattened and then normalized, so a tilted facing does not slow the walk. A negative axis
    // walks backwards without turning.
    move_ = Vector3{f.x, 0, f.z}.normalized() * Mathf::Clamp(v, -1.0f, 1.0f);
    turnInput_ = Mathf::Clamp(h, -1.0f, 1.0f);
}

void ThirdPersonCharacter::FixedUpdate() {
    const float dt = Time::fixedDeltaTime();
    const float speed = running_ ? runSpeed : walkSpeed;
    Quaternion facing = transform()->rotation();
    // Multiplying on the left turns about the world's vertical axis. Full input at 150 degrees per
    // second and a 0.02 s step turns 3 degrees.
    if (turnInput_ != 0) facing = Quaternion::Euler(0, turnInput_ * turnSpeed * dt, 0) * facing;
    Rigidbody* rb = GetComponent<Rigidbody>();
    if (rb && rb->hasBody()) {
        const Vector3 vel = rb->velocity();
        // Only the horizontal velocity is replaced; keeping vel.y lets gravity and falls carry on.
        rb->SetVelocity({move_.x * speed, vel.y, move_.z * speed});
        rb->MoveRotation(facing);
    } else {
        // Without a body the transform is moved directly, and since move_.y is 0 the height does
        // not change.
        transform()->SetRotation(facing);
        transform()->Translate(move_ * speed * dt, Space::World);
    }
}

void ThirdPersonCharacter::LateUpdate() {
    Transform* cam = followCamera.get();
    if (!cam) return;
    Transform* self = transform();
    const float targetYaw = self->eulerAngles().y;
    // The first placement starts right behind the character instead of swinging in from yaw 0.
    if (!cameraPlaced_) {
        cameraYaw_ = targetYaw;
        cameraPlaced_ = true;
    } else {
        // The yaw is eased in its own field, not read back from the camera, so other changes to
        // the camera's rotation do not disturb it.
        cameraYaw_ = Mathf::LerpAngle(cameraYaw_, targetYaw, cameraRotationDamping * Time::deltaTime());
    }
    const Vector3 feet = self->position();
    cam->SetPosition(feet - Quaternion::Euler(0, cameraYaw_, 0) * Vector3::forward() * cameraDistance +
                     Vector3::up() * cameraHeight);
    cam->LookAt(feet + Vector3::up() * cameraLookHeight);
}

}  // namespace engine

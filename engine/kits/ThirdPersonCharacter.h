#pragma once
// Walking character: a capsule rigid body that walks and turns from the "Horizontal" and
// "Vertical" axes (WASD and the arrows): Horizontal turns it, Vertical walks along its facing.
// Its own follow camera swings round behind it.
#include <string>

#include "engine/core/World.h"

namespace engine {

class ThirdPersonCharacter : public Behaviour {
    CSIM_CLASS(ThirdPersonCharacter, Behaviour)
public:
    /// Walking and running speed, m/s.
    float walkSpeed = 2.0f;
    float runSpeed = 5.0f;
    /// Held to run.
    std::string runKey = "LeftShift";
    /// Turning rate, degrees per second.
    float turnSpeed = 150.0f;
    /// Capsule added when the object has no collider: radius and height, metres; body mass, kg.
    float capsuleRadius = 0.35f;
    float capsuleHeight = 1.8f;
    float mass = 70.0f;
    /// The character's own camera; it trails the character at the distance and height below.
    Ref<Transform> followCamera;
    /// Metres behind and above the character's feet.
    float cameraDistance = 4.0f;
    float cameraHeight = 2.2f;
    /// Rate at which the camera swings behind the character, per second.
    float cameraRotationDamping = 2.0f;
    /// Height of the point the camera looks at, metres above the feet.
    float cameraLookHeight = 1.4f;

    /// Walk direction asked for this frame (world space, length 0..1).
    Vector3 moveInput() const { return move_; }
    bool running() const { return running_; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    Vector3 move_;
    float turnInput_ = 0;  ///< -1..1
    bool running_ = false;
    float cameraYaw_ = 0;
    bool cameraPlaced_ = false;
};

}  // namespace engine

#pragma once
// A simple particle emitter: particles leave a cone around the object's forward (+z) at
// `startSpeed`, fall with `gravityModifier`, fade out and die after `startLifetime` seconds.
// Random values come from a fixed seed, so runs repeat exactly.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderFrame.h"

namespace engine {

enum class ParticleSimulationSpace { Local = 0, World = 1 };

struct Particle {
    Vector3 position;  ///< in the simulation space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
    Color color = Color::white();
};

class ParticleSystem : public Component {
    CSIM_CLASS(ParticleSystem, Component)
public:
    ParticleSystem() = default;
    /// Copies the settings; the copy starts with no particles and stopped.
    ParticleSystem(const ParticleSystem& other);

    // Play, Stop, Pause and Clear act on the child systems too, as the usual engine does.
    /// Starts (or resumes after Pause) emitting.
    void Play();
    /// Stops emitting; live particles finish their lives.
    void Stop();
    void Pause();
    /// Removes every live particle.
    void Clear();
    /// Emits `count` particles at once, also while stopped.
    void Emit(int count);
    /// Advances the simulation by `dt` seconds (the animation system calls it every frame).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    /// Seconds since Play, wrapped by duration when looping.
    float time() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Appends the live particles in world space.
    void CollectParticles(std::vector<ParticleItem>& out) const;

    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::white();
    float gravityModifier = 0;
    /// Particles per second while emitting.
    float emissionRate = 10;
    /// Emitted at once when playback starts (and at each loop).
    int burstCount = 0;
    int maxParticles = 1000;
    /// Half-angle of the emission cone in degrees; 0 emits straight along forward.
    float shapeAngle = 25;
    /// Radius of the disc particles start from.
    float shapeRadius = 1;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    /// Alpha falls to 0 over each particle's life.
    bool fadeOut = true;
    /// Size at the end of a life relative to the start size.
    float endSizeFactor = 1;
    /// 0 picks the engine's fixed seed.
    int randomSeed = 0;

protected:
    void OnEnableChanged(bool nowEnabled) override;

private:
    template <class Fn>
    void ForSelfAndChildren(Fn&& fn);
    void PlaySelf();
    void EmitOne();
    float Random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    float time_ = 0;
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    uint64_t rng_ = 0;
    bool registered_ = false;
};

}  // namespace engine

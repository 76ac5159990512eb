/*
 * Emits, moves and ages particles on the CPU and hands them out in world space for drawing.
 * PlaySelf resets the clock, delay and random state; Simulate then first ages existing particles
 * and afterwards emits new ones, so a newborn is not moved until the next step. playing_, paused_
 * and emitting_ are separate: a one-shot system stops emitting at its duration but counts as
 * playing until its last particle dies. Stopped systems still age what is left, while paused ones
 * freeze completely.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(ParticleSystem) {
    CSIM_FIELD(duration);
    CSIM_FIELD(loop);
    CSIM_FIELD(playOnAwake);
    CSIM_FIELD(startDelay);
    CSIM_FIELD(startLifetime);
    CSIM_FIELD(startSpeed);
    CSIM_FIELD(startSize);
    CSIM_FIELD(startColor);
    CSIM_FIELD(gravityModifier);
    CSIM_FIELD(emissionRate);
    CSIM_FIELD(burstCount);
    CSIM_FIELD(maxParticles);
    CSIM_FIELD(shapeAngle);
    CSIM_FIELD(shapeRadius);
    CSIM_FIELD(simulationSpace);
    CSIM_FIELD(fadeOut);
    CSIM_FIELD(endSizeFactor);
    CSIM_FIELD(randomSeed);
    CSIM_METHOD(Play);
    CSIM_METHOD(Stop);
    CSIM_METHOD(Pause);
    CSIM_METHOD(Clear);
    CSIM_METHOD(Emit);
}

namespace {
constexpr uint64_t kDefaultSeed = 0x5eed5eedULL;
constexpr float kGravity = 9.81f;
}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      duration(other.duration),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      startDelay(other.startDelay),
      startLifetime(other.startLifetime),
      startSpeed(other.startSpeed),
      startSize(other.startSize),
      startColor(other.startColor),
      gravityModifier(other.gravityModifier),
      emissionRate(other.emissionRate),
      burstCount(other.burstCount),
      maxParticles(other.maxParticles),
      shapeAngle(other.shapeAngle),
      shapeRadius(other.shapeRadius),
      simulationSpace(other.simulationSpace),
      fadeOut(other.fadeOut),
      endSizeFactor(other.endSizeFactor),
      randomSeed(other.randomSeed) {}

template <class Fn>
void ParticleSystem::ForSelfAndChildren(Fn&& fn) {
    fn(*this);
    if (!gameObject()) return;
    // The search can return this component too; it has already been handled, so it is skipped.
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (p != this) fn(*p);
}

void ParticleSystem::PlaySelf() {
    // Resuming keeps the clock, delay and random state. emitting_ is also left as it was, so a
    // system paused after emission had ended does not start emitting again.
    if (paused_) {
        paused_ = false;
        playing_ = true;
        return;
    }
    if (playing_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    delayLeft_ = startDelay;
    emitCarry_ = 0;
    // Reseeding on each fresh start makes every run repeat. The cast through uint32_t stops sign
    // extension, so a seed of -1 becomes 4294967295. The state must never be 0, because the
    // generator would then return 0 forever.
    rng_ = randomSeed != 0 ? static_cast<uint64_t>(static_cast<uint32_t>(randomSeed)) : kDefaultSeed;
    // With a delay pending, Simulate emits this burst when the delay runs out.
    if (delayLeft_ <= 0)
        for (int i = 0; i < burstCount; ++i) EmitOne();
}

void ParticleSystem::Play() {
    ForSelfAndChildren([](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop() {
    ForSelfAndChildren([](ParticleSystem& p) {
        p.playing_ = false;
        p.paused_ = false;
        p.emitting_ = false;
    });
}

void ParticleSystem::Pause() {
    ForSelfAndChildren([](ParticleSystem& p) {
        // A system with neither playback nor live particles is not marked paused, so a later Play
        // gives it a full start instead of a resume.
        if (p.playing_ || !p.particles_.empty()) {
            p.paused_ = true;
            p.playing_ = false;
        }
    });
}

void ParticleSystem::Clear() {
    ForSelfAndChildren([](ParticleSystem& p) { p.particles_.clear(); });
}

void ParticleSystem::Emit(int count) {
    // A state of 0 means no seed has been set yet, as before the first Play. Otherwise the running
    // sequence simply continues.
    if (rng_ == 0)
        rng_ = randomSeed != 0 ? static_cast<uint64_t>(static_cast<uint32_t>(randomSeed)) : kDefaultSeed;
    for (int i = 0; i < count; ++i) EmitOne();
}

float ParticleSystem::Random01() {
    // xorshift64*: the same sequence on every platform.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const uint64_t v = rng_ * 2685821657736338717ULL;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1.
    // A shifted value of 8388608 gives 0.5.
    return static_cast<float>(v >> 40) / static_cast<float>(1u << 24);
}

void ParticleSystem::EmitOne() {
    // A full system drops the particle before drawing random numbers. Below, the order of the
    // draws (angle, radius, spread) is part of what makes runs repeat.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    const float angle = Random01() * 2 * Mathf::PI;
    // The square root spreads start points evenly over the disc: a draw of 0.25 lands at half the
    // radius, and the inner half of the radius holds a quarter of the area.
    const float radius = shapeRadius * std::sqrt(Random01());
    const Vector3 start{std::cos(angle) * radius, std::sin(angle) * radius, 0};
    const float spread = shapeAngle * Mathf::Deg2Rad * Random01();
    // A unit vector tilted from +z by `spread`, using the same angle as the start point, so
    // particles lean outward from the centre.
    const Vector3 dir{std::cos(angle) * std::sin(spread), std::sin(angle) * std::sin(spread),
                      std::cos(spread)};
    p.velocity = dir * startSpeed;
    p.position = start;
    // World particles are converted once at birth and so stay behind when the emitter moves. Local
    // ones are converted in CollectParticles and follow it.
    if (simulationSpace == ParticleSimulationSpace::World && gameObject()) {
        const Transform* t = transform();
        p.position = t->TransformPoint(start);
        p.velocity = t->TransformDirection(p.velocity);
    }
    // The lower bound keeps the division by lifetime in CollectParticles away from zero.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0) return;
    // Age and move what is alive.
    Vector3 gravity{0, -kGravity * gravityModifier, 0};
    // Local velocities live in the object's axes, so world-down gravity is turned into them;
    // otherwise a tilted emitter would make particles fall sideways.
    if (simulationSpace == ParticleSimulationSpace::Local && gameObject())
        gravity = Quaternion::Inverse(transform()->rotation()) * gravity;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!playing_) return;
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        for (int i = 0; i < burstCount; ++i) EmitOne();
        // Only the time after the delay counts as playback: 0.05 left and a step of 0.2 leave 0.15
        // for emission.
        dt = -delayLeft_;
    }
    if (emitting_) {
        float emitTime = dt;
        time_ += dt;
        if (time_ >= duration) {
            if (loop && duration > 0) {
                time_ = std::fmod(time_, duration);
                for (int i = 0; i < burstCount; ++i) EmitOne();
            } else {
                // Emission is cut off at the end: a step of 0.2 that reaches 5.1 with a duration
                // of 5 emits for 0.1 only.
                emitTime -= time_ - duration;
                time_ = duration;
                emitting_ = false;
            }
        }
        // The fraction carries over between frames, so low rates still emit. At 10 per second and
        // 0.016 second steps, each frame adds 0.16; the seventh reaches 1.12, emits one and keeps
        // 0.12.
        emitCarry_ += std::max(emitTime, 0.0f) * emissionRate;
        while (emitCarry_ >= 1) {
            emitCarry_ -= 1;
            EmitOne();
        }
    }
    // A finished one-shot system stops once its last particle has died.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::CollectParticles(std::vector<ParticleItem>& out) const {
    if (particles_.empty()) return;
    const bool local = simulationSpace == ParticleSimulationSpace::Local && gameObject();
    const Matrix4x4 toWorld = local ? transform()->localToWorldMatrix() : Matrix4x4::identity();
    for (const auto& p : particles_) {
        const float life = Mathf::Clamp01(p.age / p.lifetime);
        ParticleItem item;
        item.positionWorld = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
        // Halfway through life, an endSizeFactor of 0.5 gives 0.75 of the start size.
        item.size = p.size * Mathf::LerpUnclamped(1, endSizeFactor, life);
        item.color = p.color;
        if (fadeOut) item.color.a *= 1 - life;
        out.push_back(item);
    }
}

void ParticleSystem::OnEnableChanged(bool nowEnabled) {
    if (nowEnabled) {
        if (!registered_) {
            registered_ = true;
            gameObject()->world()->GetSystem<AnimationSystem>().AddParticles(this);
        }
        // PlaySelf leaves child systems alone, unlike Play.
        if (playOnAwake) PlaySelf();
    } else {
        // Clearing paused_ too means the next start is a full one, not a resume.
        playing_ = paused_ = emitting_ = false;
        particles_.clear();
    }
}

}  // namespace engine

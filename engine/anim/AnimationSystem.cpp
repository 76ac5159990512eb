/*
 * Steps registered players and particle systems by the world's scaled frame time, and turns a span
 * of playback time into messages. Both frame hooks go through one list walker that skips inactive
 * entries and drops dead ones. Event firing is static and uses no system state: it collects the
 * due events, sorts them, copies them, then sends.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"

namespace engine {

namespace {

template <class Fn>
void Each(std::vector<Ref<Component>>& list, Fn&& fn) {
    // Entries may be added while stepping (an event activating a player); index, do not iterate.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i].get();
        if (c && c->isActiveAndEnabled() && !c->destroyPending()) fn(c);
    }
    // Dead entries go only after the walk, so indices stay valid during it; disabled components
    // keep their place and resume once enabled.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Component>& r) { return !r.get(); }),
               list.end());
}

}  // namespace

void AnimationSystem::OnAfterUpdate(World& world) {
    const float dt = world.time().deltaTime;
    Each(players_, [&](Component* c) {
        world.SafeCall(c, "animation", [&] {
            if (auto* a = dynamic_cast<Animation*>(c))
                a->Tick(dt);
            else if (auto* m = dynamic_cast<Animator*>(c))
                m->Tick(dt);
        });
    });
}

void AnimationSystem::OnLateFrame(World& world) {
    const float dt = world.time().deltaTime;
    Each(particles_, [&](Component* c) {
        if (auto* p = dynamic_cast<ParticleSystem*>(c)) p->Simulate(dt);
    });
}

void AnimationSystem::FireEvents(GameObject* target, const AnimationClip& clip, float from, float to,
                                 bool loop, bool includeEnd) {
    if (!target || clip.events.empty() || to < from) return;
    struct Due {
        float at;
        const AnimationEvent* event;
    };
    std::vector<Due> due;
    const float len = clip.duration();
    // A looping clip of zero length lands here too, since the other branch divides by the length.
    if (!loop || len <= 0) {
        for (const auto& e : clip.events)
            if (e.time >= from && (e.time < to || (includeEnd && e.time <= to))) due.push_back({e.time, &e});
    } else {
        const long first = Mathf::FloorToInt(from / len);
        // At most 17 cycles are scanned per call, bounding the work when a step spans many loops
        // of a very short clip.
        const long last = std::min(static_cast<long>(Mathf::FloorToInt(to / len)), first + 16);
        for (long k = first; k <= last; ++k)
            for (const auto& e : clip.events) {
                const float at = e.time + static_cast<float>(k) * len;
                // The end is excluded so that a following call starting at `to` does not fire the
                // event twice. With length 2, from 3.5 to 4.5 scans cycles 1 and 2, and an event
                // at 0.25 fires at 4.25.
                if (at >= from && at < to) due.push_back({at, &e});
            }
    }
    // Stable, so events due at the same time keep the clip's order.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    // Copy what to send: a receiver may destroy the clip's owner.
    std::vector<std::pair<std::string, Arg>> calls;
    for (const auto& d : due) calls.emplace_back(d.event->function, d.event->argument);
    Ref<GameObject> keep(target);
    for (const auto& [fn, arg] : calls) {
        // Looked up again before each send, because the previous receiver may have destroyed the
        // target; the remaining events are then dropped.
        GameObject* go = keep.get();
        if (!go) break;
        go->SendMessage(fn, arg);
    }
}

}  // namespace engine

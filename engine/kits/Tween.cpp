/*
 * Interpolates object properties over time. The factory functions capture the start value and
 * build an Entry whose apply closure turns progress into a property value; the current world's
 * TweenSystem stores the entries and steps them after Update. A handle holds only an id and looks
 * its entry up on each call, so it does nothing once the tween is gone. Callbacks may change the
 * entry list, so the system copies what it needs before calling out.
 */
#include "engine/kits/Tween.h"

#include <algorithm>

namespace engine {

namespace {

// One counter serves all worlds, so a handle from one world cannot match a tween in another. It
// starts at 1 because 0 marks an empty handle.
uint64_t g_nextTweenId = 1;

// Only looks the system up and never creates it, so killing or querying tweens has no side effect
// in a world that has none.
TweenSystem* CurrentTweens() {
    World* w = World::current();
    return w ? w->FindSystem<TweenSystem>() : nullptr;
}

TweenSystem& CurrentTweensOrCreate() {
    World* w = World::current();
    // Starting a tween needs a world to run it, so this throws where the lookup above returns
    // null.
    if (!w) throw std::logic_error("Tween: no current world");
    return w->GetSystem<TweenSystem>();
}

// Shortest signed turn to the target plus the target's whole turns beyond +-360.
float TurnTo(float current, float target) {
    // From 10 to 350 this gives -20; from 0 to 450 it gives 90 + 360 = 450, one full turn and a
    // quarter.
    return Mathf::DeltaAngle(current, target) + 360.0f * std::trunc(target / 360.0f);
}

}  // namespace

float ApplyEase(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // The two halves meet at t = 0.5, where both give 0.5.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InOutSine:
            return 0.5f * (1.0f - std::cos(Mathf::PI * t));
    }
    return t;
}

// ---- handle -------------------------------------------------------------------------------------

void TweenHandle::Kill() const {
    if (TweenSystem* s = CurrentTweens()) s->Remove(id_);
}

void TweenHandle::Complete() const {
    if (TweenSystem* s = CurrentTweens()) s->Finish(id_);
}

bool TweenHandle::active() const {
    TweenSystem* s = CurrentTweens();
    return s && id_ != 0 && s->Find(id_) != nullptr;
}

const TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) const {
    if (TweenSystem* s = CurrentTweens())
        if (auto* e = s->Find(id_)) e->onComplete = std::move(fn);
    return *this;
}

const TweenHandle& TweenHandle::SetEase(Ease ease) const {
    if (TweenSystem* s = CurrentTweens())
        if (auto* e = s->Find(id_)) e->ease = ease;
    return *this;
}

// ---- factory ------------------------------------------------------------------------------------

TweenHandle Tween::RotateTo(Transform* t, Vector3 eulerTarget, float seconds, bool local) {
    if (!t) return {};
    const Vector3 start = local ? t->localEulerAngles() : t->eulerAngles();
    // The angles are interpolated one by one because a quaternion cannot hold whole turns: 360
    // degrees would be no rotation at all.
    const Vector3 delta{TurnTo(start.x, eulerTarget.x), TurnTo(start.y, eulerTarget.y),
                        TurnTo(start.z, eulerTarget.z)};
    const Quaternion end = Quaternion::Euler(eulerTarget);
    TweenSystem::Entry e;
    e.target = Ref<Object>(t);
    e.property = TweenSystem::Property::Rotation;
    e.duration = seconds;
    // The closure keeps a plain pointer, so apply may run only while the entry's target is alive;
    // the system checks the Ref before each call.
    e.apply = [t, start, delta, end, local](float p) {
        // The last step uses the target rotation itself, so rounding in start + delta leaves no
        // error behind.
        const Quaternion q = p >= 1.0f ? end : Quaternion::Euler(start + delta * p);
        if (local)
            t->SetLocalRotation(q);
        else
            t->SetRotation(q);
    };
    TweenSystem& sys = CurrentTweensOrCreate();
    if (seconds <= 0) {
        // A running tween of the same property has to go first, or its next step would overwrite
        // the value set here.
        sys.RemoveProperty(t, TweenSystem::Property::Rotation);
        e.apply(1.0f);
        return {};
    }
    return TweenHandle(sys.Add(std::move(e)));
}

TweenHandle Tween::FadeColor(Object* owner, std::function<Color()> get, std::function<void(Color)> set,
                             Color to, float seconds) {
    if (!owner) return {};
    // Read once, at creation; later changes to the colour do not move the starting point.
    const Color from = get();
    TweenSystem::Entry e;
    e.target = Ref<Object>(owner);
    e.property = TweenSystem::Property::Color;
    e.duration = seconds;
    e.apply = [set = std::move(set), from, to](float p) {
        set(p >= 1.0f ? to : Color::LerpUnclamped(from, to, p));
    };
    TweenSystem& sys = CurrentTweensOrCreate();
    if (seconds <= 0) {
        sys.RemoveProperty(owner, TweenSystem::Property::Color);
        e.apply(1.0f);
        return {};
    }
    return TweenHandle(sys.Add(std::move(e)));
}

void Tween::Kill(const Object* target) {
    if (TweenSystem* s = CurrentTweens()) s->RemoveTarget(target);
}

int Tween::activeCount() {
    TweenSystem* s = CurrentTweens();
    return s ? s->count() : 0;
}

// ---- system -------------------------------------------------------------------------------------

uint64_t TweenSystem::Add(Entry e) {
    const Object* target = e.target.get();
    // The replaced tween is dropped without its completion callback. The new one starts from
    // whatever value the factory read beforehand, so a takeover midway does not jump.
    std::erase_if(entries_,
                  [&](const Entry& x) { return x.target.get() == target && x.property == e.property; });
    e.id = g_nextTweenId++;
    entries_.push_back(std::move(e));
    // The id is read back from the list because e has been moved from.
    return entries_.back().id;
}

TweenSystem::Entry* TweenSystem::Find(uint64_t id) {
    for (auto& e : entries_)
        if (e.id == id) return &e;
    return nullptr;
}

void TweenSystem::Remove(uint64_t id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
}

void TweenSystem::Finish(uint64_t id) {
    Entry* e = Find(id);
    if (!e) return;
    // Both functions are taken out and the entry removed before either runs, since a callback may
    // add or remove tweens and leave e dangling. If the target is gone, neither is called.
    std::function<void(float)> apply = e->apply;
    std::function<void()> done = std::move(e->onComplete);
    const bool alive = e->target.get() != nullptr;
    Remove(id);
    if (!alive) return;
    apply(1.0f);
    if (done) done();
}

void TweenSystem::RemoveProperty(const Object* target, Property property) {
    std::erase_if(entries_,
                  [&](const Entry& e) { return e.target.get() == target && e.property == property; });
}

void TweenSystem::RemoveTarget(const Object* target) {
    std::erase_if(entries_, [target](const Entry& e) { return e.target.get() == target; });
}

void TweenSystem::OnAfterUpdate(World& world) {
    if (entries_.empty()) return;
    const float dt = world.time().deltaTime;
    // Walking a snapshot of ids lets callbacks change the list: tweens added during the loop wait
    // for the next update, and removed ones are skipped by Find.
    std::vector<uint64_t> ids;
    ids.reserve(entries_.size());
    for (const auto& e : entries_) ids.push_back(e.id);
    std::vector<std::function<void()>> completions;
    for (uint64_t id : ids) {
        Entry* e = Find(id);
        if (!e) continue;
        if (!e->target.get()) {
            Remove(id);
            continue;
        }
        e->elapsed += dt;
        const bool finished = e->elapsed >= e->duration;
        // With InQuad, 0.5 s into a 2 s tween is a fraction of 0.25 and gives 0.0625.
        const float p = finished ? 1.0f : ApplyEase(e->ease, e->elapsed / e->duration);
        std::function<void(float)> apply = e->apply;  // a callback may add tweens and move the list
        apply(p);
        if (finished) {
            // Looked up again because apply may have moved the list, or killed or replaced this
            // very tween, in which case no completion is due.
            if (Entry* again = Find(id)) {
                if (again->onComplete) completions.push_back(std::move(again->onComplete));
                Remove(id);
            }
        }
    }
    // Run after all tweens have stepped, so each callback sees this frame's values. Killing
    // another tween from here does not hold back a completion already collected.
    for (auto& fn : completions) fn();
}

}  // namespace engine

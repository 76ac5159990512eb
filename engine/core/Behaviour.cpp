/*
 * Turns a script's delayed calls and coroutines into entries in its world's scheduler, and
 * forwards enable and destroy events to the script's callbacks. Methods arrive by reflected name
 * or, from the header's templates, as a member key; starting by either form passes along both name
 * and key where reflection knows them. The scheduler is looked up on each request, and without one
 * nothing is scheduled and queries answer false. Misuse such as an unknown method is logged, not
 * thrown.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {

namespace {
// Null while the behaviour has no object or the object has no world, so callers must test the
// result.
Scheduler* SchedulerOf(const Behaviour* b) {
    GameObject* go = b->gameObject();
    return go && go->world() ? &go->world()->scheduler() : nullptr;
}

const MethodInfo* FindCallable(const Behaviour* b, std::string_view method, const char* caller) {
    const MethodInfo* m = b->typeInfo().FindMethod(method);
    if (!m) {
        Log().error("{}: {} has no method '{}' (known: {})", caller, b->typeInfo().name, method,
                    b->typeInfo().KnownMethods());
        return nullptr;
    }
    return m;
}
}  // namespace

Behaviour::~Behaviour() = default;

void Behaviour::OnEnableChanged(bool nowEnabled) {
    if (nowEnabled)
        OnEnable();
    else
        OnDisable();
}

void Behaviour::OnDestroyInternal() {
    OnDestroy();
}

void Behaviour::Invoke(std::string_view method, float seconds) {
    // A negative repeat interval marks a call that runs once. InvokeRepeating tests the same sign
    // to name the right caller in its error.
    InvokeRepeating(method, seconds, -1);
}

void Behaviour::InvokeRepeating(std::string_view method, float firstSeconds, float repeatSeconds) {
    Scheduler* s = SchedulerOf(this);
    const MethodInfo* m = FindCallable(this, method, repeatSeconds < 0 ? "Invoke" : "InvokeRepeating");
    // Tested after the lookup, so a misspelled method is logged even when there is no scheduler.
    if (!s || !m) return;
    if (m->arg != ArgKind::None) {
        Log().error("Invoke: {}.{} takes a {} argument; delayed calls take none", typeInfo().name, method,
                    ArgKindName(m->arg));
        return;
    }
    // The callable is copied so the lambda does not need `m` later. It does hold a bare `this`, so
    // the entry must not outlive the behaviour.
    auto call = m->call;
    s->AddInvoke(
        this, m->name, m->memberKey, [this, call] { call(this, Arg{}); }, firstSeconds, repeatSeconds);
}

void Behaviour::InvokeMember(const std::array<char, 16>& key, std::function<void()> fn, float first,
                             float repeat) {
    Scheduler* s = SchedulerOf(this);
    if (!s) return;
    // A member that is not reflected can still be scheduled. Its name is then empty, which leaves
    // the key as its only identification.
    const MethodInfo* m = typeInfo().FindMethodByKey(key);
    s->AddInvoke(this, m ? m->name : std::string(), key, std::move(fn), first, repeat);
}

void Behaviour::CancelInvoke() {
    // With neither name nor key, nothing narrows the request beyond this behaviour.
    if (Scheduler* s = SchedulerOf(this)) s->CancelInvoke(this, {}, nullptr);
}
void Behaviour::CancelInvoke(std::string_view method) {
    if (Scheduler* s = SchedulerOf(this)) s->CancelInvoke(this, method, nullptr);
}
void Behaviour::CancelInvokeKey(const std::array<char, 16>& key) {
    if (Scheduler* s = SchedulerOf(this)) s->CancelInvoke(this, {}, &key);
}
bool Behaviour::IsInvoking() const {
    Scheduler* s = SchedulerOf(this);
    return s && s->IsInvoking(this, {}, nullptr);
}
bool Behaviour::IsInvoking(std::string_view method) const {
    Scheduler* s = SchedulerOf(this);
    return s && s->IsInvoking(this, method, nullptr);
}
bool Behaviour::IsInvokingKey(const std::array<char, 16>& key) const {
    Scheduler* s = SchedulerOf(this);
    return s && s->IsInvoking(this, {}, &key);
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) {
    Scheduler* s = SchedulerOf(this);
    if (!s || !routine.valid()) return {};
    // Only the object's active state matters here: a disabled behaviour on an active object may
    // still start coroutines.
    if (!gameObject()->activeInHierarchy()) {
        Log().error("StartCoroutine: {} on '{}' cannot start a coroutine while its object is inactive",
                    typeInfo().name, gameObject()->path());
        return {};
    }
    return s->Start(this, std::move(routine), {});
}

CoroutineHandle Behaviour::StartCoroutine(std::string_view method, const Arg& arg) {
    Scheduler* s = SchedulerOf(this);
    const MethodInfo* m = FindCallable(this, method, "StartCoroutine");
    if (!s || !m) return {};
    if (!m->returnsCoroutine) {
        Log().error("StartCoroutine: {}.{} does not return Coroutine", typeInfo().name, method);
        return {};
    }
    // Checked before `m->start`, so a refused start never calls the script's method.
    if (!gameObject()->activeInHierarchy()) {
        Log().error("StartCoroutine: {} on '{}' cannot start '{}' while its object is inactive",
                    typeInfo().name, gameObject()->path(), method);
        return {};
    }
    return s->Start(this, m->start(this, arg), m->name, m->memberKey);
}

// By the time this runs, the header's template has already called the member to create `routine`.
// A refusal drops that coroutine without handing it to the scheduler.
CoroutineHandle Behaviour::StartMember(const std::array<char, 16>& key, Coroutine routine) {
    Scheduler* s = SchedulerOf(this);
    if (!s || !routine.valid()) return {};
    const MethodInfo* m = typeInfo().FindMethodByKey(key);
    if (!gameObject()->activeInHierarchy()) {
        // An unreflected member has no name to show, so the message falls back to "a coroutine".
        Log().error("StartCoroutine: {} on '{}' cannot start {} while its object is inactive",
                    typeInfo().name, gameObject()->path(),
                    m ? "'" + m->name + "'" : std::string("a coroutine"));
        return {};
    }
    return s->Start(this, std::move(routine), m ? m->name : std::string(), key);
}

void Behaviour::StopCoroutineKey(const std::array<char, 16>& key) {
    if (Scheduler* s = SchedulerOf(this)) s->StopByKey(this, key);
}

void Behaviour::StopCoroutine(CoroutineHandle handle) {
    if (Scheduler* s = SchedulerOf(this)) s->Stop(this, handle.id);
}
void Behaviour::StopCoroutine(std::string_view method) {
    if (Scheduler* s = SchedulerOf(this)) s->StopByName(this, method);
}
void Behaviour::StopAllCoroutines() {
    if (Scheduler* s = SchedulerOf(this)) s->StopAll(this);
}

}  // namespace engine

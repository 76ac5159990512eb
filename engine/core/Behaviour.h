#pragma once
// Scripts derive from Behaviour. The frame order every script relies on:
//   1. pending scene loads and unloads take effect; new objects get Awake and OnEnable at load
//   2. input: UI events and this frame's key and axis states are dispatched
//   3. Start for every behaviour enabled since the last frame, before its first Update
//   4. fixed steps (0.02 s each, none while the time scale is 0): FixedUpdate, physics step,
//      then trigger and collision callbacks (Enter/Stay/Exit), then WaitForFixedUpdate resumes
//   5. Update
//   6. due Invoke/InvokeRepeating calls (never in the frame that scheduled them, so a delay of 0
//      means the next frame), then coroutines waiting for the next frame, for time or a condition
//   7. LateUpdate
//   8. end of frame: deferred destroys, then WaitForEndOfFrame resumes
// Lifecycle: Awake once when the object first becomes active; OnEnable/OnDisable on every change
// of activeInHierarchy or enabled; Start once before the first Update; OnDestroy once (only if
// Awake ran). Deactivating an object stops its behaviours' coroutines; disabling does not.
// Delayed calls fire whatever the object's state until cancelled or the behaviour is destroyed.
// The order is tested phase by phase in tests/engine/core/lifecycle_test.cpp.
#include <string_view>

#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/time/Coroutine.h"

namespace engine {

class Collider;
struct Collision;
class Collider2D;

class Behaviour : public Component {
    CSIM_CLASS(Behaviour, Component)
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other) {}
    ~Behaviour() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerStay(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& c) { (void)c; }
    virtual void OnCollisionStay(const Collision& c) { (void)c; }
    virtual void OnCollisionExit(const Collision& c) { (void)c; }
    virtual void OnTriggerEnter2D(Collider2D* other) { (void)other; }
    virtual void OnTriggerStay2D(Collider2D* other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D* other) { (void)other; }
    /// The app went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    /// The left button or a touch pressed on this object's 2D collider, moved while held, released.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}

    /// Calls a reflected method of this class after `seconds` of game time.
    void Invoke(std::string_view method, float seconds);
    /// Member form: the method must belong to this script's class (or a base of it).
    template <class T>
    void Invoke(void (T::*member)(), float seconds) {
        if (T* self = Self<T>("Invoke"))
            InvokeMember(
                detail::MemberKey(member), [self, member] { (self->*member)(); }, seconds, -1);
    }
    void InvokeRepeating(std::string_view method, float firstSeconds, float repeatSeconds);
    template <class T>
    void InvokeRepeating(void (T::*member)(), float firstSeconds, float repeatSeconds) {
        if (T* self = Self<T>("InvokeRepeating"))
            InvokeMember(
                detail::MemberKey(member), [self, member] { (self->*member)(); }, firstSeconds,
                repeatSeconds);
    }
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    template <class T>
    void CancelInvoke(void (T::*member)()) {
        CancelInvokeKey(detail::MemberKey(member));
    }
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;
    template <class T>
    bool IsInvoking(void (T::*member)()) const {
        return IsInvokingKey(detail::MemberKey(member));
    }

    /// Runs the coroutine to its first wait at once.
    CoroutineHandle StartCoroutine(Coroutine routine);
    /// Starts a reflected method that returns Coroutine.
    CoroutineHandle StartCoroutine(std::string_view method, const Arg& arg = {});
    /// Starts a member coroutine of this script; StopCoroutine(member) or by its reflected name stops it.
    template <class T>
    CoroutineHandle StartCoroutine(Coroutine (T::*member)()) {
        T* self = Self<T>("StartCoroutine");
        return self ? StartMember(detail::MemberKey(member), (self->*member)()) : CoroutineHandle{};
    }
    template <class T, class A, class V>
    CoroutineHandle StartCoroutine(Coroutine (T::*member)(A), V&& arg) {
        T* self = Self<T>("StartCoroutine");
        return self ? StartMember(detail::MemberKey(member), (self->*member)(std::forward<V>(arg)))
                    : CoroutineHandle{};
    }
    void StopCoroutine(CoroutineHandle handle);
    void StopCoroutine(std::string_view method);
    template <class T>
    void StopCoroutine(Coroutine (T::*member)()) {
        StopCoroutineKey(detail::MemberKey(member));
    }
    template <class T, class A>
    void StopCoroutine(Coroutine (T::*member)(A)) {
        StopCoroutineKey(detail::MemberKey(member));
    }
    void StopAllCoroutines();

protected:
    void OnEnableChanged(bool nowEnabled) override;
    void OnAwake() override { Awake(); }
    void OnStartInternal() override { Start(); }
    void OnDestroyInternal() override;

private:
    /// This script as a T; null (after a failed check) when a member of another class was passed.
    template <class T>
    T* Self(const char* caller) {
        static_assert(std::is_base_of_v<Behaviour, T>, "pass a member function of a Behaviour class");
        auto* self = dynamic_cast<T*>(this);
        CSIM_CHECK(self, std::string(caller) + ": the member function belongs to " + T::StaticType().name +
                             ", not to this " + typeInfo().name + "; pass one of " + typeInfo().name +
                             "'s own methods or call it on the object that has it");
        return self;
    }
    CoroutineHandle StartMember(const std::array<char, 16>& key, Coroutine routine);
    void StopCoroutineKey(const std::array<char, 16>& key);
    void InvokeMember(const std::array<char, 16>& key, std::function<void()> fn, float first, float repeat);
    void CancelInvokeKey(const std::array<char, 16>& key);
    bool IsInvokingKey(const std::array<char, 16>& key) const;
};

}  // namespace engine

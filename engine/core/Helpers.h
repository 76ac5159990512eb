#pragma once
// Null-safe helpers: each does nothing on a null ref, which is how "each if present" and "a
// missing scene object leaves the step undone" read in scripts. They are called unqualified from
// inside behaviours; where Component has a member of the same name (SetEnabled), it declares a
// static overload that forwards here, so the member never hides the helper.
#include "engine/core/World.h"

namespace engine {

inline void SetActive(const Ref<GameObject>& go, bool value) {
    if (GameObject* g = go.get()) g->SetActive(value);
}
inline void Show(const Ref<GameObject>& go) {
    SetActive(go, true);
}
inline void Hide(const Ref<GameObject>& go) {
    SetActive(go, false);
}
template <class C>
inline void SetActive(const Ref<C>& c, bool value) {
    if (C* p = c.get()) p->gameObject()->SetActive(value);
}
template <class C>
inline void Show(const Ref<C>& c) {
    SetActive(c, true);
}
template <class C>
inline void Hide(const Ref<C>& c) {
    SetActive(c, false);
}
template <class C>
inline void SetEnabled(const Ref<C>& c, bool value) {
    Component::SetEnabled(c, value);
}
inline bool IsActive(const Ref<GameObject>& go) {
    return go && go->activeInHierarchy();
}
template <class T>
inline void ForEach(const std::vector<Ref<T>>& list, const std::function<void(T*)>& fn) {
    for (const auto& r : list)
        if (T* p = r.get()) fn(p);
}

}  // namespace engine

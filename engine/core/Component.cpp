/*
 * Answers questions about a component through the object that owns it, with fixed fallbacks while
 * it is detached, and tells the world when the enabled flag really flips.
 */
#include "engine/core/Component.h"

#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(Component) {}
CSIM_REFLECT(Behaviour) {}

// The owner, lifecycle flags and list slots keep their header defaults.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
Component::~Component() = default;

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string empty;
    return gameObject_ ? gameObject_->name() : empty;
}

const std::string& Component::tag() const {
    static const std::string untagged = "Untagged";
    return gameObject_ ? gameObject_->tag() : untagged;
}

bool Component::CompareTag(std::string_view t) const {
    return tag() == t;
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (gameObject_ && gameObject_->world()) gameObject_->world()->RefreshEnableState(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyed_;
}

}  // namespace engine

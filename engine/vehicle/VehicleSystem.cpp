/*
 * Keeps the lists of registered vehicles and trailers and passes the physics system's step events
 * on to them. The first registration of either kind adds both step listeners. Before a step,
 * trailer couplings are validated first and vehicles are stepped second; after it, the vehicles
 * run their closing half. The active player vehicle follows enabling and disabling, but an
 * explicit choice holds as long as that vehicle stays enabled.
 */
#include "engine/vehicle/VehicleSystem.h"

#include <algorithm>

#include "engine/physics/PhysicsSystem.h"
#include "engine/vehicle/VehicleTrailer.h"

namespace engine {

namespace {
template <class T>
void AddUnique(std::vector<Ref<T>>& list, T* item) {
    // Dead references are dropped first, so the list does not fill up with destroyed objects; the
    // search that follows keeps an item from being stepped twice.
    std::erase_if(list, [](const Ref<T>& r) { return !r.get(); });
    if (std::none_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r.get() == item; }))
        list.emplace_back(item);
}
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r.get() || r.get() == item; });
}
}  // namespace

VehicleSystem::~VehicleSystem() {
    // Still null if nothing ever registered, and then there are no listeners to remove.
    if (!physics_) return;
    physics_->RemoveStepListener(beforeListener_);
    physics_->RemoveStepListener(afterListener_);
}

void VehicleSystem::EnsureHook() {
    if (physics_) return;
    physics_ = &world_.GetSystem<PhysicsSystem>();
    beforeListener_ =
        physics_->AddStepListener(PhysicsSystem::StepPhase::BeforeStep, [this](float dt) { BeforeStep(dt); });
    afterListener_ =
        physics_->AddStepListener(PhysicsSystem::StepPhase::AfterStep, [this](float dt) { AfterStep(dt); });
}

void VehicleSystem::BeforeStep(float dt) {
    // Walks a copy, because a callback that enables or disables a component changes the member
    // list and would invalidate the iteration.
    const auto trailers = trailers_;
    for (const auto& r : trailers)
        if (VehicleTrailer* t = r.get())
            world_.SafeCall(t, "ValidateCoupling", [t] { t->ValidateCoupling(); });
    const auto vehicles = vehicles_;
    for (const auto& r : vehicles)
        if (VehicleController* v = r.get())
            world_.SafeCall(v, "StepBeforePhysics", [v, dt] { v->StepBeforePhysics(dt); });
}

void VehicleSystem::AfterStep(float dt) {
    const auto vehicles = vehicles_;
    for (const auto& r : vehicles)
        if (VehicleController* v = r.get())
            world_.SafeCall(v, "StepAfterPhysics", [v, dt] { v->StepAfterPhysics(dt); });
}

void VehicleSystem::SetActivePlayerVehicle(VehicleController* v) {
    active_ = Ref<VehicleController>(v);
    // Passing null also ends the explicit choice, so the next vehicle offered takes over.
    explicitActive_ = v != nullptr;
}

void VehicleSystem::Register(VehicleController* v) {
    EnsureHook();
    AddUnique(vehicles_, v);
}

void VehicleSystem::Unregister(VehicleController* v) {
    RemoveItem(vehicles_, v);
    if (active_.get() != v) return;
    active_ = nullptr;
    // The successor counts as an automatic choice, which a later OfferActive may replace.
    explicitActive_ = false;
    // Hand over to the most recently enabled vehicle the player may drive.
    for (auto it = vehicles_.rbegin(); it != vehicles_.rend(); ++it)
        if (VehicleController* other = it->get(); other && other->canControl) {
            active_ = *it;
            break;
        }
}

void VehicleSystem::Register(VehicleTrailer* t) {
    EnsureHook();
    AddUnique(trailers_, t);
}

void VehicleSystem::Unregister(VehicleTrailer* t) {
    RemoveItem(trailers_, t);
}

void VehicleSystem::OfferActive(VehicleController* v) {
    VehicleController* current = active_.get();
    if (current == v) return;
    // An explicit choice that has been disabled no longer blocks the newcomer.
    if (current && explicitActive_ && current->isActiveAndEnabled()) return;
    active_ = Ref<VehicleController>(v);
    explicitActive_ = false;
}

}  // namespace engine

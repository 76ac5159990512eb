#pragma once
// Per-world state of the vehicle package: the registered vehicles and trailers, the active player
// vehicle, the input mode of the driving controls and what those controls currently ask for.
// Vehicles and trailer couplings are stepped from the physics system's before-step hook, after
// bodies are synced, so they never act on a chassis body that was just rebuilt.
#include <vector>

#include "engine/core/World.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

class PhysicsSystem;
class VehicleTrailer;

class VehicleSystem : public WorldSystem {
public:
    FramePhase framePhase() const override { return FramePhase::Physics; }
    explicit VehicleSystem(World& world) : world_(world) {}
    ~VehicleSystem() override;
    VehicleSystem(const VehicleSystem&) = delete;
    /// Before the physics system, so it is destroyed first and can leave its hook.
    int priority() const override { return -50; }

    VehicleController* activePlayerVehicle() const { return active_.get(); }
    void SetActivePlayerVehicle(VehicleController* v);
    VehicleInputMode inputMode() const { return inputMode_; }
    void SetInputMode(VehicleInputMode mode) { inputMode_ = mode; }

    /// What the on-screen driving controls ask of the active player vehicle; replaced every frame.
    const VehicleInputs& dashboardInputs() const { return dashboard_; }
    void SetDashboardInputs(const VehicleInputs& in) { dashboard_ = in; }

    // Registration by the components themselves (on enable and disable).
    void Register(VehicleController* v);
    void Unregister(VehicleController* v);
    void Register(VehicleTrailer* t);
    void Unregister(VehicleTrailer* t);
    /// A newly enabled controllable vehicle takes over, unless one was chosen explicitly and is still
    /// enabled.
    void OfferActive(VehicleController* v);
    const std::vector<Ref<VehicleController>>& vehicles() const { return vehicles_; }

private:
    void EnsureHook();
    void BeforeStep(float dt);
    void AfterStep(float dt);

    World& world_;
    PhysicsSystem* physics_ = nullptr;
    int beforeListener_ = -1;
    int afterListener_ = -1;
    std::vector<Ref<VehicleController>> vehicles_;
    std::vector<Ref<VehicleTrailer>> trailers_;
    Ref<VehicleController> active_;
    bool explicitActive_ = false;
    VehicleInputMode inputMode_ = VehicleInputMode::TouchButtons;
    VehicleInputs dashboard_;
};

}  // namespace engine

/*
 * LateUpdate reads the speed of the assigned wheel through its vehicle controller, then turns it
 * into direction flags and a texture offset on the renderer cached by Start.
 */
#include "game/level/props/ScrollingTexturesTyre.h"

namespace game {

using namespace engine;

CSIM_REFLECT(ScrollingTexturesTyre) {
    CSIM_FIELD(verticalScrollSpeed);
    CSIM_FIELD(Reverse);
    CSIM_FIELD(Forward);
    CSIM_FIELD(mywheelCollider);
    CSIM_FIELD(myRenderer);
    CSIM_METHOD(DoActivateTrigger);
}

void ScrollingTexturesTyre::Start() {
    myRenderer = GetComponent<Renderer>();
}

float ScrollingTexturesTyre::WheelRpm() const {
    Transform* wheel = mywheelCollider.get();
    if (!wheel) return 0;
    auto* vehicle = wheel->GetComponentInParent<VehicleController>();
    if (!vehicle) return 0;
    // Direct wheel references are compared first, then children looked up by name; the matching
    // index selects the wheel's speed. If neither list holds this wheel, the vehicle's general
    // wheel speed stands in.
    for (size_t i = 0; i < vehicle->wheels.size(); ++i)
        if (vehicle->wheels[i].get() == wheel) return vehicle->WheelRpm(static_cast<int>(i));
    for (size_t i = 0; i < vehicle->wheelNames.size(); ++i)
        if (vehicle->transform()->Find(vehicle->wheelNames[i]) == wheel)
            return vehicle->WheelRpm(static_cast<int>(i));
    return vehicle->wheelRpm();
}

void ScrollingTexturesTyre::LateUpdate() {
    ApplyWheelRpm(WheelRpm());
}

void ScrollingTexturesTyre::ApplyWheelRpm(float rpm) {
    // Speeds from -20 to 20 inclusive count as standing still: 20 clears both flags, while 21 sets
    // Forward.
    Forward = rpm > 20;
    Reverse = rpm < -20;
    if (!Forward && !Reverse) return;
    // The offset depends on the clock, not on rpm: at 0.25 per second, a time of 8 s gives 2.
    if (Renderer* r = myRenderer.get())
        r->material()->SetTextureOffset("_MainTex", {0, Time::time() * verticalScrollSpeed});
}

void ScrollingTexturesTyre::DoActivateTrigger() {
    Reverse = !Reverse;
}

}  // namespace game

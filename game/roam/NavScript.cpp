/*
 * Turns a tapped legend button or map icon into a navigation target by looking its name up in the
 * scene; both click handlers end in NavigateTo.
 */
#include "game/roam/NavScript.h"

namespace game {

using namespace engine;

CSIM_REFLECT(NavScript) {
    CSIM_FIELD(obj);
    CSIM_METHOD(OnClick);
    CSIM_METHOD(OnClickByIcon);
}

namespace {
// The parked vehicle moves; its entry names no fixed place to steer to.
constexpr std::string_view kVehicleEntry = "Vehicle";
}  // namespace

void NavScript::OnClick() {
    Transform* parent = transform()->parent();
    if (!parent || parent->childCount() == 0) return;
    Text* label = parent->GetChild(0)->gameObject()->GetComponent<Text>();
    if (label) NavigateTo(label->text);
}

void NavScript::OnClickByIcon() {
    NavigateTo(gameObject()->name());
}

void NavScript::NavigateTo(const std::string& name) {
    if (name == kVehicleEntry) return;
    obj = GameObject::Find(name);
    // A failed search clears obj but leaves the navigator on its earlier target.
    if (!obj) return;
    if (MapNavigator* nav = FindObjectOfType<MapNavigator>()) nav->SetTarget(obj->transform()->position());
}

}  // namespace game

/*
 * Keeps a map camera and its markers placed around a followed object, in one of three
 * presentations. The show and hide calls only set the state and pass it to ApplyViews, which
 * switches the scene objects and viewport and then places the camera. LateUpdate places camera and
 * markers again each frame. The references are optional: a missing one skips just the work that
 * needs it.
 */
#include "engine/kits/MapNavigator.h"

#include "engine/core/Helpers.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"

namespace engine {

CSIM_REFLECT(MapNavigator) {
    CSIM_FIELD(player);
    CSIM_FIELD(mapCamera);
    CSIM_FIELD(fullScreenView);
    CSIM_FIELD(navigatorView);
    CSIM_FIELD(targetPin);
    CSIM_FIELD(targetMarker);
    CSIM_FIELD(navigatorHeight);
    CSIM_FIELD(fullScreenMinHeight);
    CSIM_FIELD(fullScreenMaxHeight);
    CSIM_FIELD(markerHeight);
    CSIM_FIELD(playerIcon);
    CSIM_FIELD(playerIconHeight);
    CSIM_FIELD(arrivalRadius);
    CSIM_FIELD(navigatorViewportPosition);
    CSIM_FIELD(navigatorViewportSize);
    CSIM_FIELD(fullScreenViewportPosition);
    CSIM_FIELD(fullScreenViewportSize);
    CSIM_FIELD(rotateNavigatorWithPlayer);
    CSIM_FIELD(showNavigatorOnStart);
    CSIM_METHOD(ShowFullScreen);
    CSIM_METHOD(ShowNavigator);
    CSIM_METHOD(Hide);
    CSIM_METHOD(ClearTarget);
}

// Both branches end in ApplyViews, so the active flags the two views had in the scene are
// overridden here.
void MapNavigator::Start() {
    if (showNavigatorOnStart)
        ShowNavigator();
    else
        Hide();
    PlaceMarkers();
}

void MapNavigator::ShowFullScreen(float zoom) {
    zoom_ = Mathf::Clamp01(zoom);
    state_ = State::FullScreen;
    ApplyViews();
}

void MapNavigator::ShowNavigator() {
    state_ = State::Navigator;
    ApplyViews();
}

void MapNavigator::Hide() {
    state_ = State::Hidden;
    ApplyViews();
}

void MapNavigator::SetTarget(Vector3 pointWorld) {
    target_ = pointWorld;
    hasTarget_ = true;
    PlaceMarkers();
}

void MapNavigator::ClearTarget() {
    // The old point stays in target_; hasTarget_ alone decides whether it counts.
    hasTarget_ = false;
    PlaceMarkers();
}

void MapNavigator::SetPlayer(Transform* t) {
    player = t;
    PlaceCamera();
    PlaceMarkers();
}

float MapNavigator::distanceToTarget() const {
    Transform* p = player.get();
    if (!p || !hasTarget_) return 0;
    Vector3 d = target_ - p->position();
    // Height is ignored: a target 3 m east, 4 m north and 50 m up is 5 m away.
    d.y = 0;
    return d.magnitude();
}

float MapNavigator::bearingToTarget() const {
    Transform* p = player.get();
    if (!p || !hasTarget_) return 0;
    const Vector3 d = target_ - p->position();
    // With x passed first, 0 is +z and angles grow clockwise; a target toward -x gives -90,
    // wrapped to 270.
    return Mathf::Repeat(Mathf::Atan2(d.x, d.z) * Mathf::Rad2Deg, 360.0f);
}

void MapNavigator::ApplyViews() {
    SetActive(fullScreenView, state_ == State::FullScreen);
    SetActive(navigatorView, state_ == State::Navigator);
    // A rig on this component's own object is left alone, viewport included, since hiding it would
    // switch this component off too.
    if (Transform* cam = mapCamera.get(); cam && cam->gameObject() != gameObject()) {
        cam->gameObject()->SetActive(state_ != State::Hidden);
        if (auto* c = cam->gameObject()->GetComponent<Camera>()) {
            const bool full = state_ == State::FullScreen;
            c->viewportPosition = full ? fullScreenViewportPosition : navigatorViewportPosition;
            c->viewportSize = full ? fullScreenViewportSize : navigatorViewportSize;
        }
    }
    PlaceCamera();
}

void MapNavigator::PlaceCamera() {
    Transform* cam = mapCamera.get();
    Transform* p = player.get();
    if (!cam || !p || state_ == State::Hidden) return;
    // With the default heights, zoom 0.25 gives 80 + 0.25 * 320 = 160 m.
    const float h = state_ == State::FullScreen ? Mathf::Lerp(fullScreenMinHeight, fullScreenMaxHeight, zoom_)
                                                : navigatorHeight;
    const float yaw = state_ == State::Navigator && rotateNavigatorWithPlayer ? p->eulerAngles().y : 0.0f;
    cam->SetPositionAndRotation(p->position() + Vector3::up() * h, Quaternion::Euler(90, yaw, 0));
}

void MapNavigator::PlaceMarkers() {
    // Only the yaw is copied, so the icon stays level when the player tilts.
    if (Transform* icon = playerIcon.get(); icon && player)
        icon->SetPositionAndRotation(player->position() + Vector3::up() * playerIconHeight,
                                     Quaternion::Euler(0, player->eulerAngles().y, 0));
    if (Transform* pin = targetPin.get()) {
        pin->gameObject()->SetActive(hasTarget_);
        if (hasTarget_) pin->SetPosition(target_);
    }
    if (Transform* marker = targetMarker.get()) {
        Transform* p = player.get();
        // The arrow needs a player to stand at; the pin needs only a target.
        const bool show = hasTarget_ && p;
        marker->gameObject()->SetActive(show);
        if (show)
            marker->SetPositionAndRotation(p->position() + Vector3::up() * markerHeight,
                                           Quaternion::Euler(0, bearingToTarget(), 0));
    }
}

void MapNavigator::LateUpdate() {
    // The player check matters because distanceToTarget returns 0 without one, which would pass
    // for arrival. Clearing before PlaceMarkers hides pin and arrow in the same frame.
    if (hasTarget_ && arrivalRadius > 0 && player && distanceToTarget() <= arrivalRadius) hasTarget_ = false;
    PlaceCamera();
    PlaceMarkers();
}

}  // namespace engine

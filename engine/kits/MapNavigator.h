#pragma once
// Map of the player's surroundings in two presentations: a full-screen map and a small navigator
// (minimap) that turns with the player. A map camera hovers above the followed object; a target
// point can be set, shown by a pin at the point and an arrow at the player that points to it.
#include "engine/core/World.h"

namespace engine {

class MapNavigator : public Behaviour {
    CSIM_CLASS(MapNavigator, Behaviour)
public:
    enum class State { Hidden = 0, Navigator = 1, FullScreen = 2 };

    /// The object the map centres on (the player).
    Ref<Transform> player;
    /// Camera rig above the player; its Camera, if any, gets the field of view of the zoom.
    Ref<Transform> mapCamera;
    /// Scene objects shown only in their presentation (map frame, close button, minimap frame...).
    Ref<GameObject> fullScreenView;
    Ref<GameObject> navigatorView;
    /// Pin put at the target point, and the arrow kept at the player pointing at the target; both
    /// are hidden while there is no target.
    Ref<Transform> targetPin;
    Ref<Transform> targetMarker;
    /// Height of the map camera above the player in the navigator, metres.
    float navigatorHeight = 60.0f;
    /// Full-screen heights at zoom 0 (closest) and zoom 1 (widest), metres.
    float fullScreenMinHeight = 80.0f;
    float fullScreenMaxHeight = 400.0f;
    /// Height of the target arrow above the player, metres.
    float markerHeight = 3.0f;
    /// Kept above the followed object so the map shows where the player is (optional).
    Ref<Transform> playerIcon;
    float playerIconHeight = 30.0f;
    /// The target is reached (and cleared) within this horizontal distance, metres; 0 keeps it.
    float arrivalRadius = 6.0f;
    /// Screen rectangles the map camera draws into, normalized from the bottom-left, per view.
    Vector2 navigatorViewportPosition{0, 0};
    Vector2 navigatorViewportSize{1, 1};
    Vector2 fullScreenViewportPosition{0, 0};
    Vector2 fullScreenViewportSize{1, 1};
    /// The navigator turns with the player's heading; the full-screen map keeps north up.
    bool rotateNavigatorWithPlayer = true;
    /// Presentation at start: the navigator, or nothing.
    bool showNavigatorOnStart = true;

    /// Shows the full-screen map; zoom 0 is the closest view, 1 the widest.
    void ShowFullScreen(float zoom);
    void ShowNavigator();
    void Hide();
    void SetTarget(Vector3 pointWorld);
    void ClearTarget();
    /// Follows another object (the player got into a vehicle or out of it).
    void SetPlayer(Transform* t);

    State state() const { return state_; }
    bool isFullScreen() const { return state_ == State::FullScreen; }
    bool isNavigator() const { return state_ == State::Navigator; }
    bool hasTarget() const { return hasTarget_; }
    Vector3 target() const { return target_; }
    float zoom() const { return zoom_; }
    /// Horizontal distance from the player to the target, metres; 0 without either.
    float distanceToTarget() const;
    /// Compass heading from the player to the target, degrees clockwise from +z.
    float bearingToTarget() const;

    void Start() override;
    void LateUpdate() override;

private:
    void ApplyViews();
    void PlaceCamera();
    void PlaceMarkers();

    State state_ = State::Hidden;
    bool hasTarget_ = false;
    Vector3 target_;
    float zoom_ = 0.5f;
};

}  // namespace engine

#pragma once
#include "engine/Script.h"
#include "engine/render/LineRenderer.h"

namespace game {

/// A guide line from the hook to the load or target the player is to reach.
class LineRendererArrow : public engine::Behaviour {
    CSIM_CLASS(LineRendererArrow, engine::Behaviour)
public:
    engine::Ref<engine::Transform> hook, objectToPick;
    engine::Ref<engine::Transform> toPoint;
    engine::Ref<engine::LineRenderer> cachedLineRenderer;
    bool isToDraw = false;

    void Awake() override;
    void LateUpdate() override;
    /// Draws the line from the hook to `target` from now on.
    void StartDrawing(engine::Transform* target);
    void StopDrawing();
};

}  // namespace game

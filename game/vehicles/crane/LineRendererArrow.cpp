/*
 * Keeps a two-point line stretched from hook to toPoint. StartDrawing and StopDrawing only set
 * state; LateUpdate reads it, follows both ends as they move, and disables the line when drawing
 * is off or an end is missing.
 */
#include "game/vehicles/crane/LineRendererArrow.h"

namespace game {

using namespace engine;

CSIM_REFLECT(LineRendererArrow) {
    CSIM_FIELD(hook);
    CSIM_FIELD(objectToPick);
    CSIM_FIELD(toPoint);
    CSIM_FIELD(cachedLineRenderer);
    CSIM_FIELD(isToDraw);
    CSIM_METHOD(StartDrawing);
    CSIM_METHOD(StopDrawing);
}

void LineRendererArrow::Awake() {
    if (!cachedLineRenderer) cachedLineRenderer = GetComponent<LineRenderer>();
}

void LineRendererArrow::StartDrawing(Transform* target) {
    objectToPick = target;
    toPoint = target;
    isToDraw = target != nullptr;
}

void LineRendererArrow::StopDrawing() {
    isToDraw = false;
}

void LineRendererArrow::LateUpdate() {
    LineRenderer* line = cachedLineRenderer.get();
    if (!line) return;
    Transform* from = hook.get();
    Transform* to = toPoint.get();
    const bool draw = isToDraw && from && to;
    line->SetEnabled(draw);
    if (!draw) return;
    // Both points are world positions; read as local ones, they would be shifted by the line's own
    // transform.
    line->useWorldSpace = true;
    line->SetPositions({from->position(), to->position()});
}

}  // namespace game

/*
 * Gives index-based access to a polyline's points, dropping writes outside the list and answering
 * reads outside it with the zero vector.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(LineRenderer) {
    CSIM_FIELD(positions);
    CSIM_FIELD(useWorldSpace);
    CSIM_FIELD(width);
    CSIM_FIELD(color);
    CSIM_FIELD(loop);
    CSIM_METHOD(SetPositionCount);
}

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) count = 0;
    // Copied before the resize, which may move or remove the element it came from.
    const Vector3 fill = positions.empty() ? Vector3{} : positions.back();
    positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3{};
}

}  // namespace engine

/*
 * Works out each child's place from its sibling index and writes it straight into that child's
 * RectTransform; nothing is remembered between calls.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>

#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(GridLayoutGroup) {
    CSIM_FIELD(cellSize);
    CSIM_FIELD(spacing);
    CSIM_FIELD(constraintCount);
    CSIM_FIELD(paddingTop);
    CSIM_METHOD(SetLayout);
}

void GridLayoutGroup::SetLayout() {
    const int columns = std::max(1, constraintCount);
    const float blockWidth = columns * cellSize.x + (columns - 1) * spacing.x;
    const Transform* self = transform();
    for (int i = 0; i < self->childCount(); ++i) {
        auto* rt = self->GetChild(i)->GetComponent<RectTransform>();
        if (!rt) continue;
        const int row = i / columns, column = i % columns;
        rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
        rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = cellSize;
        // With 3 columns of width 100 and a gap of 10 the block is 320 wide, putting column
        // centres at -110, 0 and 110; y goes negative because the anchor is the top edge.
        rt->anchoredPosition = {-blockWidth / 2 + cellSize.x / 2 + column * (cellSize.x + spacing.x),
                                -(paddingTop + cellSize.y / 2 + row * (cellSize.y + spacing.y))};
    }
}

}  // namespace engine

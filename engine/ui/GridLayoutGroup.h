#pragma once
// Places the children of its object in a grid of equal cells, row by row from the top, the block
// of columns centred in the object's rect (as the usual engine's grid layout with a fixed column
// count). Every child takes a place, shown or not, so hiding one never moves the others.
#include "engine/ui/RectTransform.h"

namespace engine {

class GridLayoutGroup : public Behaviour {
    CSIM_CLASS(GridLayoutGroup, Behaviour)
public:
    /// Cell size, reference pixels.
    Vector2 cellSize{100, 100};
    /// Gap between cells, reference pixels.
    Vector2 spacing{0, 0};
    /// Columns per row (at least 1).
    int constraintCount = 1;
    /// Gap above the first row, reference pixels.
    float paddingTop = 0;

    /// Lays the children out now; also done whenever the group is enabled.
    void SetLayout();

protected:
    void OnEnable() override { SetLayout(); }
};

}  // namespace engine

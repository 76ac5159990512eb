#pragma once
#include "engine/Script.h"

namespace game {

/// One puzzle piece in the tray. Dragged, it grows to board size and follows the finger; over
/// the slot of its own name it shows green, over another slot red. Dropped on its own slot it
/// fills the slot's picture and leaves the tray; dropped anywhere else it springs back.
class Drag : public engine::Behaviour {
    CSIM_CLASS(Drag, engine::Behaviour)
public:
    bool Correct = false;
    bool Dragged = false;
    float Initial_x = 0, Initial_y = 0, Initial_z = 0;
    float First_x = 0, First_y = 0, First_z = 0;
    float InitScale_x = 1, InitScale_y = 1, InitScale_z = 1;
    engine::Ref<engine::GameObject> Attached;

    void Start() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

    /// The world point under the first touch (or the mouse) at this depth in front of the camera.
    static engine::Vector3 PointerWorldPoint(float depth);

private:
    /// The tray's scroll view: the piece's grandparent carries it.
    engine::ScrollRect* TrayScroll() const;
    void SetColor(engine::Color c);
};

}  // namespace game

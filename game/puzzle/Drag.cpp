/*
 * Lets the player pull a puzzle piece out of the tray and drop it on its slot. Start records the
 * resting position and scale, OnMouseDrag moves the piece, the trigger callbacks keep Correct and
 * Attached up to date, and OnMouseUp settles the drop from them. A correct drop raises the level
 * manager's counter, which drives the tutorial and the completion of the level. Start must run
 * before a drag, because both the movement and the return to the tray build on its values.
 */
#include "game/puzzle/Drag.h"

#include "game/puzzle/PuzzleLevelManager.h"
#include "game/puzzle/PuzzleTutorial.h"

namespace game {

using namespace engine;

CSIM_REFLECT(Drag) {
    CSIM_FIELD(Correct);
    CSIM_FIELD(Dragged);
    CSIM_FIELD(Initial_x);
    CSIM_FIELD(Initial_y);
    CSIM_FIELD(Initial_z);
    CSIM_FIELD(First_x);
    CSIM_FIELD(First_y);
    CSIM_FIELD(First_z);
    CSIM_FIELD(InitScale_x);
    CSIM_FIELD(InitScale_y);
    CSIM_FIELD(InitScale_z);
    CSIM_FIELD(Attached);
}

namespace {
// The board lies this far in front of the camera.
constexpr float kBoardDepth = 15;
}  // namespace

void Drag::Start() {
    const Vector3 p = transform()->localPosition();
    Initial_x = p.x;
    Initial_y = p.y;
    Initial_z = p.z;
    const Vector3 s = transform()->localScale();
    InitScale_x = s.x;
    InitScale_y = s.y;
    InitScale_z = s.z;
}

Vector3 Drag::PointerWorldPoint(float depth) {
    const Vector3 pointer =
        Input::touchCount() > 0 ? Vector3(Input::GetTouch(0).position) : Input::mousePosition();
    const Camera* cam = Camera::main();
    if (!cam) return {};
    // Reference pixels from the top left onto the camera's part of the screen.
    const Rect r = cam->rect();
    // Pointer y grows downwards and viewport y upwards, hence the subtraction from 1. A pointer at
    // 0.75 of the width, with a camera rect that starts at 0.5 and is 0.5 wide, gives (0.75 - 0.5)
    // / 0.5 = 0.5, the middle of that camera's view.
    const float vx = pointer.x / kUiReferenceWidth, vy = 1.0f - pointer.y / kUiReferenceHeight;
    return cam->ViewportToWorldPoint({(vx - r.x) / r.width, (vy - r.y) / r.height, depth});
}

ScrollRect* Drag::TrayScroll() const {
    Transform* parent = transform()->parent();
    Transform* grandparent = parent ? parent->parent() : nullptr;
    return grandparent ? grandparent->GetComponent<ScrollRect>() : nullptr;
}

void Drag::SetColor(Color c) {
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color = c;
}

void Drag::OnMouseDrag() {
    // The polygon collider serves the piece at rest and the box collider the piece in motion; a
    // failed drop switches them back.
    if (auto* polygon = GetComponent<PolygonCollider2D>()) polygon->SetEnabled(false);
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(true);
    if (ScrollRect* scroll = TrayScroll()) scroll->SetEnabled(false);
    transform()->SetLocalScale({1, 1, 1});

    const Vector3 point = PointerWorldPoint(kBoardDepth);
    // Only the first event of a drag sets the grab point. With Initial_x 2 and First_x 5, a
    // pointer at 6.5 puts the piece at 3.5.
    if (!Dragged) {
        First_x = point.x;
        First_y = point.y;
        First_z = point.z;
        Dragged = true;
    }
    // The piece keeps its grab offset and moves with the finger.
    transform()->SetLocalPosition(
        {point.x + Initial_x - First_x, point.y + Initial_y - First_y, point.z + Initial_z - First_z});
}

void Drag::OnTriggerStay2D(Collider2D* other) {
    if (!other) return;
    if (other->gameObject()->name() == gameObject()->name()) {
        SetColor({0, 1, 0, 1});
        Correct = true;
        // Set on a match and not cleared on exit, so it counts only while Correct is true.
        Attached = other->gameObject();
    } else {
        SetColor({1, 0, 0, 1});
        Correct = false;
    }
}

void Drag::OnTriggerExit2D(Collider2D*) {
    SetColor(Color::white());
    Correct = false;
}

void Drag::OnMouseUp() {
    transform()->SetLocalScale({InitScale_x, InitScale_y, InitScale_z});
    if (ScrollRect* scroll = TrayScroll()) scroll->SetEnabled(true);
    Dragged = false;
    SetColor(Color::white());

    PuzzleLevelManager* manager = PuzzleLevelManager::instance.get();
    if (manager) manager->SoundPlay(Correct);

    if (Correct) {
        if (GameObject* slot = Attached.get()) {
            if (auto* picture = slot->GetComponent<SpriteRenderer>()) picture->SetEnabled(true);
            if (auto* trigger = slot->GetComponent<BoxCollider2D>()) trigger->SetEnabled(false);
        }
        if (manager) {
            manager->Counter += 1;
            const int level = PuzzleLevelManager::SelectedLevel();
            if (level == 1)
                if (PuzzleTutorial* tutorial = PuzzleTutorial::instance.get())
                    tutorial->Next(manager->Counter);
            // For a level outside the table PieceCount is 0, which a counter just raised from 0 or
            // more cannot equal, so such a level does not complete here.
            if (manager->Counter == manager->PieceCount(level)) manager->LevelComplete();
        }
        gameObject()->SetActive(false);
    } else {
        transform()->SetLocalPosition({Initial_x, Initial_y, Initial_z});
        if (auto* polygon = GetComponent<PolygonCollider2D>()) polygon->SetEnabled(true);
    }
    if (auto* box = GetComponent<BoxCollider2D>()) box->SetEnabled(false);
}

}  // namespace game

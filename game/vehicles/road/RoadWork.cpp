/*
 * Polls the world every frame to judge a road job, so the tools never have to report to it. Look
 * counts the finished items and, when the job completes, shows `arms` once; Tell then uses that
 * fresh count, so Look has to run first. Jobs share no manager: they find each other in the scene
 * and compare `done` and `order` to settle which one writes the instruction line.
 */
#include "game/vehicles/road/RoadWork.h"

#include "game/level/GamanagerScript.h"
#include "game/vehicles/road/RoadPiece.h"

namespace game {

using namespace engine;

CSIM_REFLECT(RoadWork) {
    CSIM_FIELD(job);
    CSIM_FIELD(items);
    CSIM_FIELD(place);
    CSIM_FIELD(roadHalfWidth);
    CSIM_FIELD(arms);
    CSIM_FIELD(order);
    CSIM_FIELD(say);
    CSIM_FIELD(sayDone);
    CSIM_FIELD(doneCount);
    CSIM_FIELD(done);
}

namespace {
std::string Fill(std::string text, const std::string& key, int value) {
    // The search resumes where the number was put in, so repeated keys are all filled; it ends
    // because a number never contains a key.
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at))
        text.replace(at, key.size(), std::to_string(value));
    return text;
}
}  // namespace

void RoadWork::Start() {
    Look();
    Tell();
}

void RoadWork::Update() {
    Look();
    Tell();
}

bool RoadWork::ItemDone(GameObject* item) const {
    if (!item) return false;
    if (job == "drill") {
        GameObject* patch = roadpiece::Child(item, 1);
        return patch && patch->activeSelf();
    }
    if (job == "pave") {
        SpriteRenderer* s = roadpiece::Marking(item);
        // The threshold sits just below 1 so that a fade counts when it is nearly white, without
        // relying on an exact float.
        return s && s->color.r > 0.99f && s->color.g > 0.99f && s->color.b > 0.99f;
    }
    if (job == "carry") {
        Collider* area = place.get();
        if (!area) return false;
        const Bounds b = area->bounds();
        const Vector3 at = item->transform()->position();
        // Only the item's own position is tested, and height is ignored.
        return at.x >= b.min().x && at.x <= b.max().x && at.z >= b.min().z && at.z <= b.max().z;
    }
    if (job == "clear") {
        const Collider* c = item->GetComponent<Collider>();
        const Bounds b = c ? c->bounds() : Bounds(item->transform()->position(), {});
        const float centre = transform()->position().x;
        // The whole bounds must be off the road: with centre 0 and half width 4.4, an item
        // spanning x 4.5 to 6 is clear, one spanning 4 to 6 is not. Without a collider the item
        // counts as a point.
        return b.min().x > centre + roadHalfWidth || b.max().x < centre - roadHalfWidth;
    }
    return false;
}

void RoadWork::Look() {
    if (done) return;
    int n = 0;
    for (const Ref<GameObject>& item : items) n += ItemDone(item.get()) ? 1 : 0;
    doneCount = n;
    // An empty item list also completes at once, since 0 is not below 0.
    if (n < static_cast<int>(items.size()) && !job.empty()) return;
    done = true;
    for (const Ref<GameObject>& g : arms) Show(g);
}

void RoadWork::Tell() {
    // The level's instruction line belongs to the first unfinished job, or to the last job once
    // all are done.
    RoadWork* first = nullptr;
    RoadWork* last = nullptr;
    for (RoadWork* w : FindObjectsOfType<RoadWork>()) {
        if (!w->done && (!first || w->order < first->order)) first = w;
        if (!last || w->order > last->order) last = w;
    }
    std::string text;
    if (first == this)
        text = Fill(Fill(say, "{done}", doneCount), "{count}", static_cast<int>(items.size()));
    else if (!first && last == this)
        text = sayDone;
    else
        return;
    if (text == shown_) return;
    GamanagerScript* gm = GamanagerScript::instance.get();
    if (!gm || !gm->levelinstructionmanual) return;
    SetText(gm->levelinstructionmanual, text);
    // Remembered only after a real write, so a missing manager or text field is tried again next
    // frame.
    shown_ = text;
}

}  // namespace game

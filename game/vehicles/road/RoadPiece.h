#pragma once
// A road piece ("RoadDrill" or "RoadPaver"): child 0 carries its marking sprite, child 1 shows
// once it is drilled, child 2 is a second marking. Shared by the drill and the paver.
#include <cmath>

#include "engine/Script.h"

namespace game::roadpiece {

inline engine::GameObject* Child(engine::GameObject* piece, int i) {
    engine::Transform* t = piece ? piece->transform() : nullptr;
    engine::Transform* c = t && i < t->childCount() ? t->GetChild(i) : nullptr;
    return c ? c->gameObject() : nullptr;
}

inline engine::SpriteRenderer* Marking(engine::GameObject* piece) {
    engine::GameObject* c = Child(piece, 0);
    return c ? c->GetComponent<engine::SpriteRenderer>() : nullptr;
}

/// How far `tool` is from the piece's centre line, across the piece (metres).
inline float Across(const engine::Transform& tool, engine::GameObject* piece) {
    const engine::Transform& t = *piece->transform();
    const engine::Vector3 d = tool.position() - t.position();
    const engine::Vector3 r = t.right();
    return std::fabs(d.x * r.x + d.y * r.y + d.z * r.z);
}

/// Paved or painted: the marking fades to white over a second.
inline void FadeToWhite(engine::GameObject* piece) {
    engine::Tween::FadeSpriteColor(Marking(piece), engine::Color::white(), 1);
}

}  // namespace game::roadpiece

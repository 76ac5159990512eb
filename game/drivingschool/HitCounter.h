#pragma once
#include <vector>

#include "engine/Script.h"

namespace game {

/// Counts the strikes of the vehicle it sits on and fails the lesson once the allowance is used
/// up. The struck object blinks red while further strikes are ignored. In the crane licence the
/// remaining strikes show as icons, elsewhere as a text.
class HitCounter : public engine::Behaviour {
    CSIM_CLASS(HitCounter, engine::Behaviour)
public:
    int Hits = 5;
    engine::Ref<engine::Text> Counter;
    std::vector<engine::Ref<engine::GameObject>> CountImage;
    bool Detect = true;
    bool Enabled = false;

    void OnCollisionEnter(const engine::Collision& c) override;
    void CounterCheck();
    void Fail();
    engine::Coroutine BackToNormal(engine::Ref<engine::Material> material,
                                   engine::Ref<engine::Collider> collider);
    engine::Coroutine Normal(engine::Ref<engine::Collider> collider);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
};

}  // namespace game

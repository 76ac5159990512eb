#pragma once
#include "engine/Script.h"

namespace game {

/// Makes a hint marker blink green and yellow, once a second, while its object is enabled.
class glowy_mat_script : public engine::Behaviour {
    CSIM_CLASS(glowy_mat_script, engine::Behaviour)
public:
    static constexpr engine::Color kGreen{0, 1, 0, 1};
    static constexpr engine::Color kYellow{1, 0.9215686f, 0.0156863f, 1};

    engine::Ref<engine::Material> myMatiral;

    void Start() override;
    engine::Coroutine changeclor();
};

}  // namespace game

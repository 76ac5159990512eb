#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

/// Numbered as scene files store them; the renderer uses the first directional light.
enum class LightType { Spot = 0, Directional = 1, Point = 2 };

enum class LightShadows { None = 0, Hard = 1, Soft = 2 };

/// Shines along its transform's forward.
class Light : public Component {
    CSIM_CLASS(Light, Component)
public:
    Light() = default;
    Light(const Light& other) = default;

    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 1;  ///< 0..1
};

}  // namespace engine

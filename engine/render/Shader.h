#pragma once
// Shaders are named assets that declare which material properties they read. The renderer keys its
// look off the name ("Unlit/*" ignores lights, "Custom/Outline" draws an inverted hull).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"

namespace engine {

enum class ShaderPropertyType { Color, Vector, Float, Range, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    float defaultFloat = 0;
    Color defaultColor = Color::white();
};

class Shader : public Object {
    CSIM_CLASS(Shader, Object)
public:
    Shader() = default;
    Shader(std::string_view shaderName, std::vector<ShaderProperty> properties);

    /// A built-in or registered shader by exact name; null when there is none.
    static Shader* Find(std::string_view shaderName);
    /// Adds (or replaces the properties of) a shader in the process-wide registry.
    static Shader* Register(std::string_view shaderName, std::vector<ShaderProperty> properties);

    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* FindProperty(std::string_view property) const;
    bool HasProperty(std::string_view property) const { return FindProperty(property) != nullptr; }
    /// "Unlit/..." shaders ignore the scene light.
    bool unlit() const;
    bool outline() const { return name_ == "Custom/Outline"; }

private:
    std::vector<ShaderProperty> properties_;
};

}  // namespace engine

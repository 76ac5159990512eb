#pragma once
// A material: a shader plus the property values it is drawn with. Renderers share material assets;
// Renderer::material() gives a renderer its own copy the first time it is asked for.
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Material : public Object {
    CSIM_CLASS(Material, Object)
public:
    /// "Standard" shader, white.
    Material();
    explicit Material(Shader* s, std::string_view materialName = {});
    /// An independent copy: changing it never changes the original.
    Material(const Material& other) = default;

    Shader* shaderPtr() const { return shader.get(); }
    std::string shaderName() const { return shader ? shader->name() : std::string(); }
    void SetShader(Shader* s) { shader = s; }

    /// True for properties the shader declares and for those set on this material.
    bool HasProperty(std::string_view property) const;

    /// "_Color" is `color`; other names are kept by name.
    void SetColor(std::string_view property, Color value);
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;
    void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
    int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
    void SetVector(std::string_view property, Vector4 value);
    Vector4 GetVector(std::string_view property) const;
    /// "_MainTex" is `mainTexture`.
    void SetTexture(std::string_view property, Texture* texture);
    Texture* GetTexture(std::string_view property) const;
    /// Offset and scale of a texture property; "_MainTex" is mainTextureOffset / mainTextureScale.
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    Vector2 GetTextureScale(std::string_view property) const;

    void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const {
        return keywords_.count(std::string(keyword)) > 0;
    }

    /// Takes the shader and every property value of `other`.
    void CopyPropertiesFromMaterial(const Material& other);

    Ref<Shader> shader;
    Color color = Color::white();
    Ref<Texture> mainTexture;
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, Ref<Texture>, std::less<>> textures_;
    std::map<std::string, Vector4, std::less<>> textureST_;  ///< offset xy, scale zw
    std::set<std::string, std::less<>> set_;
    std::set<std::string, std::less<>> keywords_;
};

}  // namespace engine

/*
 * Stores shader property values by name and answers lookups from them. "_Color" and "_MainTex" are
 * routed to plain fields, so named access and direct field access see the same value; other names
 * go to maps per kind of value. Colours and vectors share one map and can be read as either.
 * Colour and float lookups that find nothing stored fall back to the shader's declared default,
 * then to a fixed value.
 */
#include "engine/render/Material.h"

#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(Material) {
    CSIM_FIELD(shader);
    CSIM_FIELD(color);
    CSIM_FIELD(mainTexture);
    CSIM_FIELD(mainTextureOffset);
    CSIM_FIELD(mainTextureScale);
}

namespace {
constexpr std::string_view kColor = "_Color";
constexpr std::string_view kMainTex = "_MainTex";

Vector4 ToVec(Color c) {
    return {c.r, c.g, c.b, c.a};
}
Color ToColor(Vector4 v) {
    return {v.x, v.y, v.z, v.w};
}
}  // namespace

Material::Material() : Material(Shader::Find("Standard")) {}

Material::Material(Shader* s, std::string_view materialName) : shader(s) {
    name_ = materialName;
}

bool Material::HasProperty(std::string_view property) const {
    // The setters for colours, floats, vectors and textures record the name in set_. Writing the
    // `color` or `mainTexture` field directly does not, and then the shader's declaration decides.
    if (set_.count(property)) return true;
    const Shader* s = shader.get();
    return s && s->HasProperty(property);
}

void Material::SetColor(std::string_view property, Color value) {
    set_.emplace(property);
    if (property == kColor) {
        color = value;
        return;
    }
    vectors_.insert_or_assign(std::string(property), ToVec(value));
}

Color Material::GetColor(std::string_view property) const {
    if (property == kColor) return color;
    if (auto it = vectors_.find(property); it != vectors_.end()) return ToColor(it->second);
    // The shader may be null, and it may not declare the name; both end in the clear colour.
    if (const Shader* s = shader.get())
        if (const ShaderProperty* p = s->FindProperty(property)) return p->defaultColor;
    return Color::clear();
}

void Material::SetFloat(std::string_view property, float value) {
    set_.emplace(property);
    floats_.insert_or_assign(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    if (auto it = floats_.find(property); it != floats_.end()) return it->second;
    if (const Shader* s = shader.get())
        if (const ShaderProperty* p = s->FindProperty(property)) return p->defaultFloat;
    return 0;
}

void Material::SetVector(std::string_view property, Vector4 value) {
    // Goes through SetColor so that "_Color" has one home, the field. An entry in vectors_ would
    // never be read back, because GetColor tests the name first.
    if (property == kColor) {
        SetColor(property, ToColor(value));
        return;
    }
    set_.emplace(property);
    vectors_.insert_or_assign(std::string(property), value);
}

Vector4 Material::GetVector(std::string_view property) const {
    return ToVec(GetColor(property));
}

void Material::SetTexture(std::string_view property, Texture* texture) {
    // Recorded before the value is looked at, so a property set to a null texture still counts as
    // present.
    set_.emplace(property);
    if (property == kMainTex) {
        mainTexture = texture;
        return;
    }
    textures_.insert_or_assign(std::string(property), Ref<Texture>(texture));
}

Texture* Material::GetTexture(std::string_view property) const {
    if (property == kMainTex) return mainTexture.get();
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second.get();
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    if (property == kMainTex) {
        mainTextureOffset = offset;
        return;
    }
    // A new entry starts at offset 0,0 and scale 1,1, so setting just the offset leaves the scale
    // neutral. An existing entry keeps its scale. The name is not added to set_, so this alone
    // does not make HasProperty true.
    Vector4& st = textureST_.try_emplace(std::string(property), Vector4{0, 0, 1, 1}).first->second;
    st.x = offset.x;
    st.y = offset.y;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    if (property == kMainTex) return mainTextureOffset;
    auto it = textureST_.find(property);
    return it == textureST_.end() ? Vector2{0, 0} : Vector2{it->second.x, it->second.y};
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    if (property == kMainTex) {
        mainTextureScale = scale;
        return;
    }
    Vector4& st = textureST_.try_emplace(std::string(property), Vector4{0, 0, 1, 1}).first->second;
    st.z = scale.x;
    st.w = scale.y;
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    if (property == kMainTex) return mainTextureScale;
    auto it = textureST_.find(property);
    return it == textureST_.end() ? Vector2{1, 1} : Vector2{it->second.z, it->second.w};
}

void Material::DisableKeyword(std::string_view keyword) {
    // Looked up first because the set can search by string_view without building a string; erasing
    // through the iterator then needs no second search.
    auto it = keywords_.find(keyword);
    if (it != keywords_.end()) keywords_.erase(it);
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    // The name is not copied, so the material keeps its own identity. A new value field must be
    // added here by hand, as well as to the reflection list if it is to be reflected.
    shader = other.shader;
    color = other.color;
    mainTexture = other.mainTexture;
    mainTextureOffset = other.mainTextureOffset;
    mainTextureScale = other.mainTextureScale;
    floats_ = other.floats_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    textureST_ = other.textureST_;
    set_ = other.set_;
    keywords_ = other.keywords_;
}

}  // namespace engine

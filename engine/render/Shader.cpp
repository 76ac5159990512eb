/*
 * Keeps a process-wide table of shaders by name, with the material properties they declare and the
 * defaults of those. The table fills itself with the stock shaders on first use; after that Find
 * and Register look it up or change it under one mutex. Shaders are not removed and Register
 * changes them in place, so a Shader pointer from either stays good while the table lives.
 */
#include "engine/render/Shader.h"

#include <map>
#include <mutex>

#include "engine/core/Reflect.h"

namespace engine {

CSIM_REFLECT(Shader) {}

namespace {

using T = ShaderPropertyType;

// Shorthand for the tables below; a default that the property's type has no use for stays at 0 or
// white.
ShaderProperty Prop(const char* n, ShaderPropertyType t, float f = 0, Color c = Color::white()) {
    return ShaderProperty{n, t, f, c};
}

struct ShaderRegistry {
    std::mutex mutex;
    // The transparent std::less<> lets find take a string_view without building a string for it.
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;

    // Takes no lock: a function-local static is constructed once, before any caller gets the
    // reference.
    ShaderRegistry() {
        const Color black = Color::black();
        Add("Standard", {Prop("_Color", T::Color),
                         Prop("_MainTex", T::Texture),
                         Prop("_Cutoff", T::Range, 0.5f),
                         Prop("_Glossiness", T::Range, 0.5f),
                         Prop("_GlossMapScale", T::Range, 1),
                         Prop("_Metallic", T::Range, 0),
                         Prop("_MetallicGlossMap", T::Texture),
                         Prop("_BumpScale", T::Float, 1),
                         Prop("_BumpMap", T::Texture),
                         Prop("_OcclusionStrength", T::Range, 1),
                         Prop("_OcclusionMap", T::Texture),
                         Prop("_EmissionColor", T::Color, 0, black),
                         Prop("_EmissionMap", T::Texture),
                         Prop("_DetailMask", T::Texture),
                         Prop("_DetailAlbedoMap", T::Texture),
                         Prop("_DetailNormalMapScale", T::Float, 1),
                         Prop("_DetailNormalMap", T::Texture),
                         Prop("_DetailScale", T::Float, 8),
                         Prop("_Outline", T::Range, 0.04f),
                         Prop("_OutlineColor", T::Color, 0, Color(1, 0.85f, 0.2f, 1))});
        Add("Legacy Shaders/Diffuse", {Prop("_Color", T::Color), Prop("_MainTex", T::Texture)});
        Add("Legacy Shaders/Specular",
            {Prop("_Color", T::Color), Prop("_SpecColor", T::Color, 0, Color::gray()),
             Prop("_Shininess", T::Range, 0.078125f), Prop("_MainTex", T::Texture)});
        Add("Unlit/Texture", {Prop("_MainTex", T::Texture)});
        Add("Unlit/Color", {Prop("_Color", T::Color)});
        Add("Unlit/Transparent", {Prop("_MainTex", T::Texture)});
        Add("Custom/Outline",
            {Prop("_Color", T::Color), Prop("_MainTex", T::Texture),
             Prop("_OutlineColor", T::Color, 0, black), Prop("_Outline", T::Range, 0.005f)});
        Add("Sprites/Default", {Prop("_MainTex", T::Texture), Prop("_Color", T::Color)});
        Add("Skybox/Procedural",
            {Prop("_SkyTint", T::Color, 0, Color::gray()),
             Prop("_GroundColor", T::Color, 0, Color(0.369f, 0.349f, 0.341f, 1)),
             Prop("_Exposure", T::Range, 1.3f), Prop("_AtmosphereThickness", T::Range, 1),
             Prop("_HorizonColor", T::Color, 0, Color(0.74f, 0.84f, 0.93f, 1)),
             Prop("_SunSize", T::Range, 0.045f)});
        Add("Skybox/6 Sided", {Prop("_Tint", T::Color, 0, Color::gray()), Prop("_Exposure", T::Range, 1)});
        Add("UI/Default", {Prop("_MainTex", T::Texture), Prop("_Color", T::Color)});
    }

    // The caller holds the mutex, or is the constructor. The name must be new, because emplace
    // keeps an existing entry and the returned pointer would then belong to nothing; Register
    // looks first.
    Shader* Add(std::string_view n, std::vector<ShaderProperty> props) {
        auto owned = std::make_unique<Shader>(n, std::move(props));
        Shader* raw = owned.get();
        shaders.emplace(std::string(n), std::move(owned));
        return raw;
    }
};

ShaderRegistry& Registry() {
    static ShaderRegistry registry;
    return registry;
}

}  // namespace

Shader::Shader(std::string_view shaderName, std::vector<ShaderProperty> properties)
    : properties_(std::move(properties)) {
    name_ = shaderName;
}

Shader* Shader::Find(std::string_view shaderName) {
    ShaderRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    auto it = r.shaders.find(shaderName);
    return it == r.shaders.end() ? nullptr : it->second.get();
}

Shader* Shader::Register(std::string_view shaderName, std::vector<ShaderProperty> properties) {
    ShaderRegistry& r = Registry();
    std::lock_guard lock(r.mutex);
    auto it = r.shaders.find(shaderName);
    if (it == r.shaders.end()) return r.Add(shaderName, std::move(properties));
    // Swaps the property list but keeps the Shader object, so pointers to the shader survive.
    // Pointers that FindProperty gave into the old list do not.
    it->second->properties_ = std::move(properties);
    return it->second.get();
}

const ShaderProperty* Shader::FindProperty(std::string_view property) const {
    for (const auto& p : properties_)
        if (p.name == property) return &p;
    return nullptr;
}

bool Shader::unlit() const {
    // Searching backwards from position 0 tests the start of the name only: "Unlit/Color" matches,
    // "Custom/Unlit/Color" does not.
    return name_.rfind("Unlit/", 0) == 0;
}

}  // namespace engine

/*
 * Builds Material objects from JSON files and registers the material and shader loaders with the
 * AssetDatabase during static initialisation. A material load turns the name into a path, reads
 * the file and passes the text to ParseMaterial, with a lookup that goes back to the database for
 * textures. Errors travel up as exceptions, which gain the JSON key and then the file path on the
 * way.
 */
#include "engine/render/RenderAssets.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/scene/Assets.h"

namespace engine {

namespace {

using nlohmann::json;

// A string that is not valid hex falls through to the final throw, as does an array of the wrong
// length. With three numbers alpha keeps its preset 1, so [1, 0.5, 0] gives (1, 0.5, 0, 1).
// Numbers are not clamped.
Color ParseColor(const json& v, const std::string& where) {
    if (v.is_string()) {
        Color c;
        if (Color::FromHex(v.get<std::string>(), c)) return c;
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float f[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) throw std::runtime_error(where + ": colour components must be numbers");
            f[i] = v[i].get<float>();
        }
        return {f[0], f[1], f[2], f[3]};
    }
    throw std::runtime_error(where + ": expected \"#RRGGBB[AA]\" or [r, g, b(, a)]");
}

Vector2 ParseVec2(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw std::runtime_error(where + ": expected [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

// JSON null is a valid value meaning no texture. An empty lookup function counts as finding
// nothing, so a name then throws.
Texture* ResolveTexture(const json& v, const std::string& where, const TextureLookup& textures) {
    if (v.is_null()) return nullptr;
    if (!v.is_string()) throw std::runtime_error(where + ": expected a texture name");
    Texture* t = textures ? textures(v.get<std::string>()) : nullptr;
    if (!t) throw std::runtime_error(where + ": no texture '" + v.get<std::string>() + "'");
    return t;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Makes the prefix optional: "materials/x" and "x" both lead to the same file.
std::string_view StripPrefix(std::string_view name, std::string_view prefix) {
    return name.substr(0, prefix.size()) == prefix ? name.substr(prefix.size()) : name;
}

std::unique_ptr<Object> LoadMaterial(AssetDatabase& db, std::string_view name) {
    const std::string stem(StripPrefix(name, "materials/"));
    auto path = db.ContentPath("materials/" + stem + ".json");
    if (!path) throw std::runtime_error("invalid material name '" + std::string(name) + "'");
    std::error_code ec;
    // The error_code overload reports a filesystem failure as false, so it ends in the same
    // message as a missing file.
    if (!std::filesystem::is_regular_file(*path, ec))
        throw std::runtime_error("no material file materials/" + stem + ".json under " +
                                 db.contentRoot().string());
    auto material = std::make_unique<Material>();
    material->SetName(name);
    try {
        ParseMaterial(ReadFile(*path), *material, [&db](std::string_view tex) -> Texture* {
            std::string error;
            // The cast yields null both for a failed load and for an asset of another type.
            // Throwing here lets the database's own message through, where returning null would
            // make ResolveTexture replace it with its general one.
            auto* t = dynamic_cast<Texture*>(db.TryLoad(Texture::StaticType(), tex, &error));
            if (!t) throw std::runtime_error(error);
            return t;
        });
    } catch (const std::exception& e) {
        throw std::runtime_error(path->string() + ": " + e.what());
    }
    return material;
}

std::unique_ptr<Object> LoadShader(AssetDatabase&, std::string_view name) {
    const Shader* s = Shader::Find(name);
    if (!s) throw std::runtime_error("no shader named '" + std::string(name) + "'");
    return std::make_unique<Shader>(s->name(), s->properties());
}

[[maybe_unused]] const bool g_renderLoaders = [] {
    AssetDatabase::RegisterLoader(Material::StaticType(), LoadMaterial);
    AssetDatabase::RegisterLoader(Shader::StaticType(), LoadShader);
    return true;
}();

}  // namespace

// Keys that are absent leave `out` as it was. Entries are applied as they are read, so a throw
// partway leaves the earlier ones in place; LoadMaterial discards its material in that case.
void ParseMaterial(std::string_view jsonText, Material& out, const TextureLookup& textures) {
    // The false argument turns off parse exceptions: bad syntax gives a discarded value, which the
    // next line tests.
    json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw std::runtime_error("not a JSON object");
    try {
        if (doc.contains("shader")) {
            if (!doc["shader"].is_string()) throw std::runtime_error("shader: expected a name");
            const std::string shaderName = doc["shader"].get<std::string>();
            Shader* s = Shader::Find(shaderName);
            if (!s) throw std::runtime_error("shader: unknown shader '" + shaderName + "'");
            out.shader = s;
        }
        if (doc.contains("color")) out.color = ParseColor(doc["color"], "color");
        if (doc.contains("mainTexture"))
            out.mainTexture = ResolveTexture(doc["mainTexture"], "mainTexture", textures);
        if (doc.contains("mainTextureOffset"))
            out.mainTextureOffset = ParseVec2(doc["mainTextureOffset"], "mainTextureOffset");
        if (doc.contains("mainTextureScale"))
            out.mainTextureScale = ParseVec2(doc["mainTextureScale"], "mainTextureScale");
        // Runs `fn` on each entry of an optional object and builds the name used in errors, such
        // as "floats._Outline".
        auto section = [&](const char* key, auto&& fn) {
            if (!doc.contains(key)) return;
            const json& obj = doc[key];
            if (!obj.is_object()) throw std::runtime_error(std::string(key) + ": expected an object");
            for (auto it = obj.begin(); it != obj.end(); ++it)
                fn(it.key(), it.value(), std::string(key) + "." + it.key());
        };
        section("floats", [&](const std::string& k, const json& v, const std::string& where) {
            if (!v.is_number()) throw std::runtime_error(where + ": expected a number");
            out.SetFloat(k, v.get<float>());
        });
        section("colors", [&](const std::string& k, const json& v, const std::string& where) {
            out.SetColor(k, ParseColor(v, where));
        });
        section("textures", [&](const std::string& k, const json& v, const std::string& where) {
            out.SetTexture(k, ResolveTexture(v, where, textures));
        });
        if (doc.contains("keywords")) {
            if (!doc["keywords"].is_array()) throw std::runtime_error("keywords: expected an array of names");
            for (const auto& k : doc["keywords"]) {
                if (!k.is_string()) throw std::runtime_error("keywords: expected names");
                out.EnableKeyword(k.get<std::string>());
            }
        }
    } catch (const json::exception& e) {
        // The JSON library's exceptions do not derive from std::runtime_error, so they are
        // converted to keep to the one type callers are promised.
        throw std::runtime_error(e.what());
    }
}

}  // namespace engine

// Textures and sprites as assets: generated ones by name, others decoded from the content's files.
#include <filesystem>
#include <stdexcept>

#include "engine/render/Texture.h"
#include "engine/scene/Assets.h"

namespace engine {

namespace {

// ---- procedural and file textures ---------------------------------------------------------------

constexpr std::string_view kGenerated = "generated:";

// Gives w * h pixels of one colour, four bytes each in the order red, green, blue, alpha.
std::vector<uint8_t> Solid(int w, int h, Color c) {
    // Clamps to 0..1 and rounds to the nearest byte: 0.5 becomes 0.5 * 255 + 0.5 = 128, and 1
    // becomes 255.5, cut to 255. Without the clamp, a value above 1 could leave the range of a
    // byte in the cast.
    auto byte = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
    std::vector<uint8_t> px(static_cast<size_t>(w * h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = byte(c.r);
        px[i + 1] = byte(c.g);
        px[i + 2] = byte(c.b);
        px[i + 3] = byte(c.a);
    }
    return px;
}

// "generated:white", "black", "clear", "checker" (8-pixel grey and white squares) or a colour "#RRGGBB[AA]".
std::unique_ptr<Texture> GeneratedTexture(std::string_view fullName, std::string_view what) {
    if (what == "white") return std::make_unique<Texture>(fullName, 4, 4, Solid(4, 4, Color::white()));
    if (what == "black") return std::make_unique<Texture>(fullName, 4, 4, Solid(4, 4, Color::black()));
    if (what == "clear") return std::make_unique<Texture>(fullName, 4, 4, Solid(4, 4, Color::clear()));
    if (what == "checker") {
        const int n = 64;
        std::vector<uint8_t> px(static_cast<size_t>(n * n) * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Integer division numbers the squares. Pixel (9, 3) lies in square (1, 0), whose
                // odd sum makes it white; (9, 12) lies in (1, 1) and gets grey 160.
                uint8_t v = ((x / 8 + y / 8) % 2) ? 255 : 160;
                size_t i = static_cast<size_t>(y * n + x) * 4;
                px[i] = px[i + 1] = px[i + 2] = v;
                px[i + 3] = 255;
            }
        return std::make_unique<Texture>(fullName, n, n, std::move(px));
    }
    // A colour counts only if the text starts with '#'. Other text goes on to the error, even if
    // it parses as hex.
    if (auto c = Color::FromHexOpt(what); c && !what.empty() && what[0] == '#')
        return std::make_unique<Texture>(fullName, 4, 4, Solid(4, 4, *c));
    throw std::runtime_error("unknown generated texture '" + std::string(what) +
                             "' (known: white, black, clear, checker, #RRGGBB[AA])");
}

std::unique_ptr<Object> LoadTexture(AssetDatabase& db, std::string_view name) {
    if (name.substr(0, kGenerated.size()) == kGenerated)
        return GeneratedTexture(name, name.substr(kGenerated.size()));
    std::string_view stem = name;
    // The prefix is optional: "textures/a" and "a" reach the same file, but they are cached as two
    // assets because the key keeps the full name.
    if (stem.substr(0, 9) == "textures/") stem = stem.substr(9);
    std::string tried;
    // The bare name goes first, so a name with its extension is found as it stands. The first
    // regular file ends the search, even if decoding it fails.
    for (const char* ext : {"", ".png", ".jpg", ".jpeg"}) {
        auto path = db.ContentPath("textures/" + std::string(stem) + ext);
        if (!path) throw std::runtime_error("invalid texture name '" + std::string(name) + "'");
        if (*ext && !tried.empty()) tried += ", ";
        if (*ext) tried += "textures/" + std::string(stem) + ext;
        std::error_code ec;
        // The error_code overload returns false instead of throwing when the file system reports a
        // failure, so the next extension is tried.
        if (!std::filesystem::is_regular_file(*path, ec)) continue;
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        std::string error;
        if (!DecodeImageFile(*path, w, h, rgba, error)) throw std::runtime_error(error);
        return std::make_unique<Texture>(name, w, h, std::move(rgba));
    }
    throw std::runtime_error("no texture file (looked for " + tried + " under " + db.contentRoot().string() +
                             ")");
}

// A sprite covers the whole texture of the same name.
std::unique_ptr<Object> LoadSprite(AssetDatabase& db, std::string_view name) {
    std::string error;
    // Going through the database caches the texture too, so a sprite and a direct request for that
    // name share one texture.
    auto* tex = dynamic_cast<Texture*>(db.TryLoad(Texture::StaticType(), name, &error));
    if (!tex) throw std::runtime_error(error);
    return std::make_unique<Sprite>(name, Ref<Texture>(tex));
}

// The initialiser runs for its side effect: it registers both loaders during static
// initialisation.
[[maybe_unused]] const bool g_defaultLoaders = [] {
    AssetDatabase::RegisterLoader(Texture::StaticType(), LoadTexture);
    AssetDatabase::RegisterLoader(Sprite::StaticType(), LoadSprite);
    return true;
}();

}  // namespace

}  // namespace engine

#pragma once
// Per-world render settings: sky, fog, ambient light and the size of the screen the cameras draw to.
#include "engine/core/World.h"
#include "engine/render/Material.h"

namespace engine {

class RenderSettings : public WorldSystem {
public:
    explicit RenderSettings(World&) {}

    /// Of the current world (created on first use); null without a current world.
    static RenderSettings* Current();

    // Statics on the current world.
    static Material* skybox();
    static void SetSkybox(Material* m);
    static bool fog();
    static void SetFog(bool on);
    static Color fogColor();
    static void SetFogColor(Color c);
    static Color ambientLight();
    static void SetAmbientLight(Color c);

    /// The colour a skybox clear shows: its "_Tint"/"_SkyTint"/"_Color", else `fallback`.
    static Color SkyColor(const Material* sky, Color fallback);

    Ref<Material> skyboxMaterial;
    bool fogEnabled = true;
    Color fogColorValue{0.5f, 0.5f, 0.5f, 1};
    /// Ambient from above (ambientSkyColor); surfaces facing down take ambientGroundColor.
    Color ambient{0.35f, 0.38f, 0.42f, 1};
    Color ambientGroundColor{0.22f, 0.2f, 0.17f, 1};
    /// Pixels; the window sets it, headless runs keep 1280x720.
    int screenWidth = 1280, screenHeight = 720;
};

}  // namespace engine

/*
 * Reads and writes the current world's settings through static accessors. They look the settings
 * up afresh through Current(), so a change of world shows on the next call. Without a current
 * world the setters do nothing and the getters give null, false or grey.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

RenderSettings* RenderSettings::Current() {
    World* w = World::current();
    return w ? &w->GetSystem<RenderSettings>() : nullptr;
}

Material* RenderSettings::skybox() {
    RenderSettings* s = Current();
    return s ? s->skyboxMaterial.get() : nullptr;
}
void RenderSettings::SetSkybox(Material* m) {
    if (RenderSettings* s = Current()) s->skyboxMaterial = m;
}
bool RenderSettings::fog() {
    RenderSettings* s = Current();
    return s && s->fogEnabled;
}
void RenderSettings::SetFog(bool on) {
    if (RenderSettings* s = Current()) s->fogEnabled = on;
}
Color RenderSettings::fogColor() {
    RenderSettings* s = Current();
    return s ? s->fogColorValue : Color::gray();
}
void RenderSettings::SetFogColor(Color c) {
    if (RenderSettings* s = Current()) s->fogColorValue = c;
}
Color RenderSettings::ambientLight() {
    RenderSettings* s = Current();
    return s ? s->ambient : Color::gray();
}
void RenderSettings::SetAmbientLight(Color c) {
    if (RenderSettings* s = Current()) s->ambient = c;
}

Color RenderSettings::SkyColor(const Material* sky, Color fallback) {
    if (!sky) return fallback;
    // The first property present wins, so a sky that has both "_Tint" and "_Color" shows its
    // "_Tint".
    for (const char* p : {"_Tint", "_SkyTint", "_Color"})
        if (sky->HasProperty(p)) return sky->GetColor(p);
    return fallback;
}

}  // namespace engine

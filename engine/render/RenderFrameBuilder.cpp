#include "engine/render/RenderFrameBuilder.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

uint32_t LayerBit(const Component* c) {
    int layer = c->gameObject()->layer();
    return layer >= 0 && layer < 32 ? (1u << layer) : 1u;
}

CameraView MakeView(const Camera& cam, const RenderSettings& settings) {
    CameraView v;
    const Transform* t = cam.transform();
    v.positionWorld = t->position();
    v.rotationWorld = t->rotation();
    v.fieldOfViewDeg = cam.fieldOfView;
    v.nearClip = cam.nearClipPlane;
    v.farClip = cam.farClipPlane;
    v.depth = static_cast<int>(std::lround(cam.depth));
    v.viewportNormalized = cam.rect();
    v.clearColor =
        cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor;
    v.clearDepth = cam.clearFlags != CameraClearFlags::Nothing;
    v.background = cam.clearFlags == CameraClearFlags::Skybox
                       ? RenderSettings::SkyColor(settings.skyboxMaterial.get(), cam.backgroundColor)
                       : cam.backgroundColor;
    v.cullingMask = static_cast<uint32_t>(cam.cullingMask);
    v.fog = settings.fogEnabled;
    v.fogColor = settings.fogColorValue;
    return v;
}

DrawItem MakeItem(const MeshRenderer& r) {
    DrawItem item;
    item.mesh = r.primitive();
    item.customMesh = r.customMesh.get();
    item.modelWorld = r.transform()->localToWorldMatrix();
    item.layerBit = LayerBit(&r);
    const Material* m = r.sharedMaterial.get();
    if (!m) return item;
    const Shader* s = m->shaderPtr();
    // Shaders without a colour property draw the texture as it is.
    item.color = !s || s->HasProperty("_Color") ? m->color : Color::white();
    if (const Texture* tex = m->mainTexture.get()) item.texture = &tex->data;
    item.texOffset = m->mainTextureOffset;
    item.texScale = m->mainTextureScale;
    if (s) {
        item.unlit = s->unlit();
        if (s->outline()) {
            item.outlineWidth = m->GetFloat("_Outline");
            item.outlineColor = m->GetColor("_OutlineColor");
        }
    }
    return item;
}

SpriteItem MakeSprite(const SpriteRenderer& r) {
    SpriteItem item;
    Vector2 size = r.size();
    Vector3 scale{size.x * (r.flipX ? -1.0f : 1.0f), size.y * (r.flipY ? -1.0f : 1.0f), 1};
    item.modelWorld = r.transform()->localToWorldMatrix() * Matrix4x4::Scale(scale);
    item.color = r.color;
    if (const Material* m = r.sharedMaterial.get()) item.color = item.color * m->color;
    if (const Sprite* s = r.sprite.get())
        if (const Texture* tex = s->texture.get()) {
            item.texture = &tex->data;
            item.uvRect = s->uvRect();
        }
    item.sortingOrder = r.sortingOrder;
    item.layerBit = LayerBit(&r);
    return item;
}

}  // namespace

void BuildRenderFrame(World& world, RenderFrame& out) {
    out.cameras.clear();
    out.items.clear();
    out.sprites.clear();
    out.particles.clear();
    const RenderSettings& settings = world.GetSystem<RenderSettings>();
    bool haveLight = false;
    out.light = LightData{};
    out.light.ambient = settings.ambient;

    std::vector<const Camera*> cameras;
    world.VisitComponents(false, [&](Component* c) {
        if (!c->isActiveAndEnabled()) return true;
        if (auto* cam = dynamic_cast<Camera*>(c)) {
            cameras.push_back(cam);
        } else if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
            out.items.push_back(MakeItem(*mr));
        } else if (auto* sr = dynamic_cast<SpriteRenderer*>(c)) {
            if (sr->sprite) out.sprites.push_back(MakeSprite(*sr));
        } else if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
            ps->CollectParticles(out.particles);
        } else if (auto* light = dynamic_cast<Light*>(c)) {
            if (!haveLight && light->type == LightType::Directional) {
                haveLight = true;
                out.light.directionWorld = light->transform()->forward();
                out.light.color = light->color;
                out.light.intensity = light->intensity;
            }
        }
        return true;
    });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* cam : cameras) out.cameras.push_back(MakeView(*cam, settings));
    std::stable_sort(out.sprites.begin(), out.sprites.end(), [](const SpriteItem& a, const SpriteItem& b) {
        return a.sortingOrder < b.sortingOrder;
    });
}

}  // namespace engine
